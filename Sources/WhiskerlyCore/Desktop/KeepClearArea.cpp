#include "Desktop/KeepClearArea.h"

#include <algorithm>
#include <cmath>

namespace whiskerly::KeepClearArea {

double gap(const ScreenRect& a, const ScreenRect& b) {
    const double gx = std::max(0.0, std::max(a.minX, b.minX) - std::min(a.maxX, b.maxX));
    const double gy = std::max(0.0, std::max(a.minY, b.minY) - std::min(a.maxY, b.maxY));
    return std::sqrt(gx * gx + gy * gy);
}

}  // namespace whiskerly::KeepClearArea
