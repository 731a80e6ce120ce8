#pragma once

#include <QRectF>
#include <vector>

namespace whiskerly {

// Shared rules of the bar charts: where the value marks go and where a hover label may sit.
namespace ChartScale {

// 0, then the multiples of the smallest step of 1, 2 or 5 times a power of ten that puts at most
// `maxAbove` marks above 0 and at or under `top`. A top that is not positive gives 0 alone.
std::vector<double> ticks(double top, int maxAbove = 3);

// `label` moved sideways, never up or down, to lie within `bounds`' left and right edges; a label
// wider than the bounds keeps its left edge at theirs.
QRectF keptInside(QRectF label, const QRectF& bounds);

}  // namespace ChartScale

}  // namespace whiskerly
