#pragma once

#include "Desktop/OutOfTheWayMove.h"
#include "Desktop/ScreenRect.h"
#include "Desktop/Surface.h"

#include <vector>

namespace whiskerly {

// Where the cat goes so that it no longer covers a keep-clear area. Pure.
namespace OutOfTheWayPlanner {

// The clearance kept around the cat, as a share of its width.
inline constexpr double marginShare = 0.25;

// A clear spot on the current surface first; from the Dock, a clear spot on the nearest floor
// that has one; onto the Dock only when perching is allowed; else the end of the surface with
// less overlap, or stay.
OutOfTheWayMove plan(const ScreenRect& cat, const std::vector<ScreenRect>& area, const Surface& surface,
                     const std::vector<Surface>& others, bool perching);

}  // namespace OutOfTheWayPlanner
}  // namespace whiskerly
