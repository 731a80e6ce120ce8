#pragma once

#include "Desktop/Surface.h"
#include "Platform/ClosedRange.h"

#include <optional>
#include <vector>

namespace whiskerly {

// What lies at the end of a walk leg.
enum class WalkEdge {
    wall,      // nothing to step onto: the cat turns back
    dockUp,    // on a floor, the Dock's top begins just beyond this end
    dockDown,  // on the Dock, a floor lies below beyond this end
};

struct WalkLeg {
    double targetX = 0;  // centre x at the end of the leg
    double distance = 0;
    std::optional<WalkEdge> edge;  // none when the walk ends before the surface's end
    bool operator==(const WalkLeg&) const = default;
};

// How a walk is cut into legs at the ends of the surface it is on.
namespace WalkPlanner {

// How far beyond a floor's end the Dock's top may begin and still count as next to it.
inline constexpr double dockSideTolerance = 48;

// Heading > 0 walks right. The leg stops at the range's end, with `edgeAhead`, when the
// distance reaches it.
WalkLeg leg(double fromX, double heading, double distance, ClosedRange<double> range, WalkEdge edgeAhead);
// What lies beyond the end ahead of `on`; only surfaces the cat fits on count, and ends one
// point apart or overlapping by a point still count as neighbours.
WalkEdge edge(double ahead, const Surface& on, const std::vector<Surface>& among, double catWidth,
              bool perchingEnabled);
// Towards the nearer end: +1 from the middle on, else -1.
double nearestEndHeading(double fromX, const Surface& on);
// Towards the nearer end, unless only the far end lets the cat get down.
double nearestEndHeading(double fromX, const Surface& on, const std::vector<Surface>& among, double catWidth);
// The cat must jump off the Dock's end when it may not stay on the Dock.
bool mustJump(WalkEdge at, bool perchingEnabled);

}  // namespace WalkPlanner
}  // namespace whiskerly
