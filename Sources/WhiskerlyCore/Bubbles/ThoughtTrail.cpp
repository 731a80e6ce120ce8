/*
 * Places a bubble panel and its trail around the cat's head; the side chosen first decides both
 * the panel's offset and the mirroring.
 */
#include "Bubbles/ThoughtTrail.h"

#include <algorithm>

namespace whiskerly::ThoughtTrail {

Side side(double headX, const ScreenBox& visible) { return headX < visible.midX() ? Side::right : Side::left; }

bool flipsTail(Side side) { return side == Side::right; }

Point origin(double headX, double headTop, Side side, const ScreenBox& visible, double width, double panelHeight,
             double tipLift) {
    Point p;
    const double maxX = visible.x + visible.width - width;
    if (maxX < visible.x) {
        p.x = visible.x;
    } else {
        // For a bubble 200 wide and a head at 500, `right` puts the left edge at 500 - 56 = 444
        // and `left` at 500 - 144 = 356, before clamping.
        const double along = side == Side::right ? headAlong : 1 - headAlong;
        p.x = std::min(std::max(headX - along * width, visible.x), maxX);
    }
    const double maxY = visible.y + visible.height - panelHeight;
    if (maxY < visible.y)
        p.y = visible.y;
    else
        p.y = std::min(std::max(headTop + 2 - tipLift, visible.y), maxY);
    return p;
}

double tailX(double headX, double width, double tailWidth, double tipX) {
    // The inner max keeps the upper limit at 0 when the tail is wider than the bubble.
    return std::min(std::max(headX - tipX, 0.0), std::max(width - tailWidth, 0.0));
}

}  // namespace whiskerly::ThoughtTrail
