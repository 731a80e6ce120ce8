#pragma once

#include "Desktop/Surface.h"

#include <optional>
#include <vector>

namespace whiskerly {

struct DockRideTarget {
    double centerX = 0;  // the cat's centre x to ride to
    double y = 0;        // the surface height, where the panel's bottom goes
    SurfaceKind kind = SurfaceKind::screenBottom;
    bool operator==(const DockRideTarget&) const = default;
};

// Where the cat should be now that the Dock may have changed under it: along with a Dock that
// moved or resized, down when it went away, up when it came up under a cat on the floor.
namespace DockRide {

// Differences up to this size are not worth a ride.
inline constexpr double tolerance = 0.5;

// None when the cat already stands where it should. A Dock under the cat's centre lifts it
// whether perching is on or not and whether it moves or not; otherwise a moving floor cat is
// left alone.
std::optional<DockRideTarget> target(bool onDock, double catCenterX, double catFootY, double catWidth,
                                     const std::vector<Surface>& surfaces, bool perchingEnabled, bool catIsMoving);

}  // namespace DockRide
}  // namespace whiskerly
