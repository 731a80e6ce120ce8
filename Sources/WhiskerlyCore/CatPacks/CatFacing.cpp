#include "CatPacks/CatFacing.h"

#include <cmath>

namespace whiskerly::CatFacings {

CatFacing after(double movingFrom, double to, CatFacing current) {
    // A move that is not a number keeps the facing too.
    if (!(std::abs(to - movingFrom) >= 0.5)) return current;
    return to < movingFrom ? CatFacing::left : CatFacing::right;
}

}  // namespace whiskerly::CatFacings
