#pragma once

#include <vector>

namespace whiskerly {

// Where each segment of the focus ring lies, in fractions of a turn from twelve o'clock: every
// segment keeps three points of gap to its neighbours and room for its two round caps.
namespace FocusRingGeometry {

struct Arc {
    double start = 0;
    double end = 0;
    double length = 0;  // never negative
    bool operator==(const Arc&) const = default;
};

inline constexpr double gapPoints = 3;
inline constexpr double visiblePoints = 4;

// The stroke's centre line inside a w × h frame; at least 1.
double radius(double width, double height, double lineWidth);
// The smallest share a segment may take on a ring of this radius.
double minimumShare(double radius, double lineWidth);
// One arc per entry of `minutes`, in order.
std::vector<Arc> arcs(const std::vector<int>& minutes, double radius, double lineWidth);

}  // namespace FocusRingGeometry

}  // namespace whiskerly
