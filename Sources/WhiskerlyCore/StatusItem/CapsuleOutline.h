#pragma once

#include "Platform/Geometry.h"

#include <vector>

namespace whiskerly::CapsuleOutline {

inline constexpr int segments = 200;

// 201 points evenly spaced along the capsule inscribed in `rect` (y up, caps of radius
// height / 2), from the middle of the top edge clockwise back to it: right along the top, round
// the right cap, left along the bottom, round the left cap.
std::vector<Point> chipOutline(const Rect& rect);

// The last outline point a progress stroke reaches: none at 0 or below, else
// round(min(fraction, 1) × 200) but at least 1, so any progress shows.
int strokeEnd(double fraction);

}  // namespace whiskerly::CapsuleOutline
