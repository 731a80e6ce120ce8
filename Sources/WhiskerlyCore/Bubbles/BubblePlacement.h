#pragma once

#include "Bubbles/ScreenBox.h"
#include "Platform/Geometry.h"

namespace whiskerly {

struct BubblePlacementResult {
    double originX = 0;
    double originY = 0;
    bool flipped = false;
    bool operator==(const BubblePlacementResult&) const = default;
};

// Where the panel following the cat goes, and where in it the tail meets the head.
struct BubblePanelPlacement {
    Point origin;
    double tailX = 0;
    bool operator==(const BubblePanelPlacement&) const = default;
};

// Where a bubble goes at the cat's head. Pure; global points, y growing upwards.
namespace BubblePlacement {

// Points between the anchor's top and the bubble's tip.
inline constexpr double tipGap = 2;
// The panel's tail stays this far from its edges at least (half the width when narrower).
inline constexpr double tailInset = 28;

// A bubble whose tip (from its bottom-left corner) may sit on either side: the mirrored tip
// only when it overflows the visible frame strictly less; then kept on the visible frame, its
// left and bottom edges winning when the bubble is larger.
BubblePlacementResult place(const ScreenBox& anchor, const ScreenBox& visible, double width, double height, Point tip,
                            Point flippedTip);

// The following panel's own rule: centred over the head, 4 points above the anchor's top, kept
// on the visible frame (its right and top edges winning when the panel is larger); the tail x
// in the panel's coordinates, kept `tailInset` from its edges.
BubblePanelPlacement follow(const Rect& head, const Rect& visible, Size panel);

}  // namespace BubblePlacement
}  // namespace whiskerly
