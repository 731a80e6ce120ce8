#pragma once

#include "Desktop/Surface.h"

#include <optional>
#include <vector>

namespace whiskerly {

// Where an autonomous jump lands. The cat prefers a short hop forward, then a jump across to
// the other kind of surface in front of it, then the end of its surface in front of it, and
// only then the same three behind it.
namespace HopPlanner {

struct Hop {
    double centerX = 0;
    SurfaceKind kind = SurfaceKind::screenBottom;  // of the landing surface
    double heading = 1;                            // +1 or -1
    bool operator==(const Hop&) const = default;
};

// None when no surface of the kind exists (a shelf never counts), the cat does not fit on the
// current one, or no direction offers a landing.
std::optional<Hop> plan(double fromCenterX, double heading, double catWidth, SurfaceKind on,
                        const std::vector<Surface>& surfaces, bool perching);
// The lift of an arc of the given height above the straight path at linear progress f: 0 at
// both ends, the full height halfway.
double arcLift(double atFraction, double height);

}  // namespace HopPlanner
}  // namespace whiskerly
