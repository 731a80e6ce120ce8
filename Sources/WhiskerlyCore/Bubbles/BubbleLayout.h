#pragma once

#include "Bubbles/BubbleFit.h"
#include "Bubbles/BubbleManifest.h"
#include "Platform/Geometry.h"

#include <array>
#include <functional>

namespace whiskerly {

// Sizes a drawn bubble to its text. Art pixels are half a point each, times the scale.
namespace BubbleLayout {

// Takes a wrap width in points and a font scale; the laid-out text's size in points.
using Measure = std::function<Size(double width, double fontScale)>;

// 1.0 to 1.3 by 0.05, each rounded to two decimals.
const std::array<double, 7>& scales();
inline constexpr std::array<double, 3> fontScales = {0.95, 0.9, 0.85};
inline constexpr double pointsPerPixel = 0.5;

// The smallest scale at which the text and `extraHeight` fit the text rect; when none does,
// scale 1.3 with the first font scale that fits (0.85 when none does, or without measuring
// when `minWidth` is wider than the largest box). Then narrows the wrap width as far as the
// line count allows, to 60 % of the box at most. Calls `measure` at most 23 times.
BubbleFit fit(const BubbleRect& textRectPx, double extraHeight, double minWidth, const Measure& measure);

}  // namespace BubbleLayout
}  // namespace whiskerly
