/*
 * Keeps boxes and points within rectangles: clamped moves a box's origin into one, and
 * keepOnScreen brings a stray point to the nearest of several. Both bound x and y separately
 * through screenRectBound.
 */
#include "Desktop/ScreenRect.h"

#include <algorithm>
#include <optional>

namespace whiskerly {

namespace {

// Lower bound first, then the upper one: an inverted range yields its upper bound.
double screenRectBound(double value, double lower, double upper) { return std::min(std::max(value, lower), upper); }

bool screenRectHolds(const ScreenRect& r, ScreenPoint p) {
    return p.x >= r.minX && p.x <= r.maxX && p.y >= r.minY && p.y <= r.maxY;
}

}  // namespace

ScreenPoint ScreenRect::clamped(ScreenPoint origin, double boxWidth, double boxHeight) const {
    // In a rectangle from 0 to 100, a box 30 wide at 90 moves to 70, and one 120 wide ends at -20.
    return {screenRectBound(origin.x, minX, maxX - boxWidth), screenRectBound(origin.y, minY, maxY - boxHeight)};
}

bool ScreenRect::isOnAnyScreen(ScreenPoint point, const std::vector<ScreenRect>& screens) {
    return std::ranges::any_of(screens, [&](const ScreenRect& r) { return screenRectHolds(r, point); });
}

ScreenPoint ScreenRect::keepOnScreen(ScreenPoint point, const std::vector<ScreenRect>& screens) {
    if (screens.empty() || isOnAnyScreen(point, screens)) return point;
    std::optional<ScreenPoint> best;
    double bestDistance = 0;
    for (const auto& r : screens) {
        // Bounding each axis gives the nearest point of a rectangle that is not inverted.
        const ScreenPoint c{screenRectBound(point.x, r.minX, r.maxX), screenRectBound(point.y, r.minY, r.maxY)};
        const double dx = c.x - point.x, dy = c.y - point.y;
        // The squared distance gives the same order, so no root is needed.
        const double distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    // The list is not empty here, so the first pass has set best.
    return *best;
}

}  // namespace whiskerly
