/*
 * Works out where bubbles and panels sit above the cat's head. place() aims a bubble's tip at the
 * anchor, picks the side that overflows less and then clamps; follow() centres a panel, clamps it
 * and then finds the tail's x from the clamped position.
 */
#include "Bubbles/BubblePlacement.h"

#include <algorithm>

namespace whiskerly::BubblePlacement {

namespace {

// Sums what sticks out on the left and right: with 0 to 1000 visible, x = 950 and width 200 give
// 150.
double placementOverflow(double x, double width, const ScreenBox& visible) {
    return std::max(visible.x - x, 0.0) + std::max(x + width - visible.maxX(), 0.0);
}

}  // namespace

BubblePlacementResult place(const ScreenBox& anchor, const ScreenBox& visible, double width, double height, Point tip,
                            Point flippedTip) {
    const double headX = anchor.midX();
    const double normalX = headX - tip.x;
    const double flippedX = headX - flippedTip.x;
    // A tie keeps the unmirrored tip.
    const bool flipped = placementOverflow(flippedX, width, visible) < placementOverflow(normalX, width, visible);
    const Point chosenTip = flipped ? flippedTip : tip;
    const double chosenX = flipped ? flippedX : normalX;

    BubblePlacementResult result;
    result.flipped = flipped;
    // The oversized case is split off because the clamp alone would let the right edge win.
    result.originX = visible.maxX() - width < visible.x ? visible.x
                                                         : std::min(std::max(chosenX, visible.x), visible.maxX() - width);
    // With the anchor's top at 500 and a tip 10 above the bubble's bottom, the origin is 500 + 2 -
    // 10 = 492.
    result.originY = visible.maxY() - height < visible.y
                         ? visible.y
                         : std::min(std::max(anchor.maxY() + tipGap - chosenTip.y, visible.y), visible.maxY() - height);
    return result;
}

BubblePanelPlacement follow(const Rect& head, const Rect& visible, Size panel) {
    BubblePanelPlacement result;
    double x = head.midX() - panel.width / 2;
    // The right edge is applied last, so it wins when the panel is too wide.
    x = std::max(x, visible.minX());
    x = std::min(x, visible.maxX() - panel.width);
    double y = head.maxY() + 4;
    y = std::max(y, visible.minY());
    y = std::min(y, visible.maxY() - panel.height);
    result.origin = {x, y};

    // Below a width of 56 half the width is used, so the two limits meet in the middle instead of
    // crossing.
    const double inset = std::min(panel.width / 2, tailInset);
    double t = head.midX() - x;
    t = std::max(t, inset);
    t = std::min(t, panel.width - inset);
    result.tailX = t;
    return result;
}

}  // namespace whiskerly::BubblePlacement
