#pragma once

#include "Bubbles/ScreenBox.h"
#include "Platform/Geometry.h"

#include <functional>
#include <vector>

namespace whiskerly {

// Which side of the cat's head a drawn bubble opens to, where its panel and trail go, and the
// order of its links. Pure.
namespace ThoughtTrail {

enum class Side { left, right };

// The head sits this share of the bubble's width in from the bubble's edge nearest to it.
inline constexpr double headAlong = 0.28;
// The share of the trail picture's height that hangs below the cloud.
inline constexpr double tuck = 0.8;

// `right` when the head is left of the visible frame's middle; the middle itself opens left.
Side side(double headX, const ScreenBox& visible);
// The trail picture is drawn for `left` and mirrored for `right`.
bool flipsTail(Side side);
// The panel's origin: the head 28 % in from the near edge, the tip 2 points above `headTop`,
// kept on the visible frame (its left and bottom edges win when the panel is larger).
Point origin(double headX, double headTop, Side side, const ScreenBox& visible, double width, double panelHeight,
             double tipLift);
// The trail picture's left edge in the bubble: its tip over the head, the picture inside.
double tailX(double headX, double width, double tailWidth, double tipX);

// `left`: the main items first; `right`: the others first. Each group keeps its order.
template <typename T>
std::vector<T> ordered(const std::vector<T>& items, Side side, const std::function<bool(const T&)>& isMain) {
    std::vector<T> mains, others;
    for (const T& item : items) (isMain(item) ? mains : others).push_back(item);
    std::vector<T>& first = side == Side::right ? others : mains;
    std::vector<T>& second = side == Side::right ? mains : others;
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace ThoughtTrail
}  // namespace whiskerly
