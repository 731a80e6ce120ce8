#pragma once

#include <array>

namespace whiskerly {

// Which way the cat looks; a look's frames face right.
enum class CatFacing { left, right };

namespace CatFacings {
inline constexpr std::array<CatFacing, 2> allCases{CatFacing::left, CatFacing::right};

// The facing after moving from x = a to x = b: unchanged for a move under half a point.
CatFacing after(double movingFrom, double to, CatFacing current);
}  // namespace CatFacings

}  // namespace whiskerly
