/*
 * Works out where a cat's centre can go on a surface; isValid asks walkableRange, so the two
 * cannot disagree.
 */
#include "Desktop/Surface.h"

#include <cmath>

namespace whiskerly {

std::optional<ClosedRange<double>> Surface::walkableRange(double catWidth) const {
    const double lower = minX + catWidth / 2, upper = maxX - catWidth / 2;
    if (!std::isfinite(lower) || !std::isfinite(upper) || !std::isfinite(y) || !(lower < upper)) return std::nullopt;
    return ClosedRange<double>{lower, upper};
}

bool Surface::isValid(double catWidth) const { return walkableRange(catWidth).has_value(); }

}  // namespace whiskerly
