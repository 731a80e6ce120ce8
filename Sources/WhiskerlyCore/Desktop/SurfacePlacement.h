#pragma once

#include "Desktop/Surface.h"

#include <optional>
#include <vector>

namespace whiskerly {

// Where the cat stands: a surface and the x of its centre on it.
struct SurfacePlacement {
    Surface surface;
    double centerX = 0;
    bool operator==(const SurfacePlacement&) const = default;
};

// The searches the panel puts the cat down with. They see only floors (and, for
// `nearestPlacement`, Dock tops) the cat fits on; none when there is no such surface or the
// asked point is not a finite number.

// The floor position nearest a centre x; the first floor wins a tie.
std::optional<SurfacePlacement> nearestFloorPlacement(const std::vector<Surface>& surfaces, double toCenterX,
                                                      double catWidth);
// The floor or Dock-top position nearest a foot point; at an equal distance a floor beats a
// Dock top, otherwise the first one wins.
std::optional<SurfacePlacement> nearestPlacement(const std::vector<Surface>& surfaces, double toFootX, double footY,
                                                 double catWidth);
// The first Dock top of the list the cat fits on.
std::optional<Surface> firstFittingDock(const std::vector<Surface>& surfaces, double catWidth);

// Where a cat leaving the Dock lands: a floor wholly ahead of it (heading > 0: right) unless
// that is more than half a cat width farther than the nearest floor.
std::optional<SurfacePlacement> jumpDownPlacement(const std::vector<Surface>& surfaces, double fromCenterX,
                                                  double heading, double catWidth);

}  // namespace whiskerly
