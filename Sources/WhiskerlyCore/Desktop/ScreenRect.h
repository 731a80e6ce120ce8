#pragma once

#include "Platform/Geometry.h"

#include <vector>

namespace whiskerly {

// A point in global bottom-left screen space, in points.
using ScreenPoint = Point;

// Four raw edges in points. Unlike `Rect` nothing is normalised: an inverted rectangle stays
// inverted, so the rules below see exactly what they were given.
struct ScreenRect {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;

    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }

    // The origin of a box moved inside. The lower bound applies first, so a box larger than
    // the rectangle ends at maxX - boxWidth and maxY - boxHeight.
    ScreenPoint clamped(ScreenPoint origin, double boxWidth, double boxHeight) const;

    // True when the point lies inside one of the rectangles, all four edges included.
    static bool isOnAnyScreen(ScreenPoint point, const std::vector<ScreenRect>& screens);
    // The point itself when it lies on a screen (or there is none); else the nearest point on
    // a screen, the earlier screen on a tie.
    static ScreenPoint keepOnScreen(ScreenPoint point, const std::vector<ScreenRect>& screens);

    bool operator==(const ScreenRect&) const = default;
};

}  // namespace whiskerly
