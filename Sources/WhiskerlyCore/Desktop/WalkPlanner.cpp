/*
 * Cuts a walk into legs and tells what waits at the end of the surface. edge() looks for a
 * neighbour on the side walked to, its answer goes into leg() as `edgeAhead`, and leg() hands it
 * back only when the walk gets that far. Headings are multiplied into distances, so they must be
 * +1 or -1.
 */
#include "Desktop/WalkPlanner.h"

#include <algorithm>

namespace whiskerly::WalkPlanner {

namespace {

// Surfaces touching or overlapping by this much still count as neighbours.
constexpr double walkPlannerSlack = 1;

}  // namespace

WalkLeg leg(double fromX, double heading, double distance, ClosedRange<double> range, WalkEdge edgeAhead) {
    const double end = heading > 0 ? range.upperBound : range.lowerBound;
    // Clamped at 0 for a start already past the end: from 110 heading right in a range up to 100,
    // the leg is 0 long and its target is 100.
    const double room = std::max(heading * (end - fromX), 0.0);
    if (distance < room) return {fromX + heading * distance, distance, std::nullopt};
    return {end, room, edgeAhead};
}

WalkEdge edge(double ahead, const Surface& on, const std::vector<Surface>& among, double catWidth,
              bool perchingEnabled) {
    const auto beyond = [&](SurfaceKind kind, auto&& test) {
        return std::ranges::any_of(among, [&](const Surface& s) { return s.kind == kind && s.isValid(catWidth) && test(s); });
    };
    switch (on.kind) {
    case SurfaceKind::dockTop: {
        const bool floorBelow = beyond(SurfaceKind::screenBottom, [&](const Surface& floor) {
            return ahead > 0 ? floor.minX >= on.maxX - walkPlannerSlack : floor.maxX <= on.minX + walkPlannerSlack;
        });
        return floorBelow ? WalkEdge::dockDown : WalkEdge::wall;
    }
    case SurfaceKind::screenBottom: {
        // Only climbing up depends on perching; the Dock case above ignores the flag, so a cat on
        // the Dock can still get down after perching is turned off.
        if (!perchingEnabled) return WalkEdge::wall;
        const bool dockBeside = beyond(SurfaceKind::dockTop, [&](const Surface& dock) {
            // For a floor ending at 1000, a Dock top starting anywhere from 999 to 1048 is beside
            // it.
            return ahead > 0 ? dock.minX >= on.maxX - walkPlannerSlack && dock.minX - on.maxX <= dockSideTolerance
                             : dock.maxX <= on.minX + walkPlannerSlack && on.minX - dock.maxX <= dockSideTolerance;
        });
        return dockBeside ? WalkEdge::dockUp : WalkEdge::wall;
    }
    case SurfaceKind::manualShelf: break;
    }
    return WalkEdge::wall;
}

double nearestEndHeading(double fromX, const Surface& on) { return fromX >= (on.minX + on.maxX) / 2 ? 1 : -1; }

double nearestEndHeading(double fromX, const Surface& on, const std::vector<Surface>& among, double catWidth) {
    const double nearHeading = nearestEndHeading(fromX, on);
    const double farHeading = -nearHeading;
    // Perching is passed as true but does not matter here: only the Dock case answers dockDown. On
    // a floor both tests are false and the nearer end wins.
    const bool nearDown = edge(nearHeading, on, among, catWidth, true) == WalkEdge::dockDown;
    const bool farDown = edge(farHeading, on, among, catWidth, true) == WalkEdge::dockDown;
    return nearDown || !farDown ? nearHeading : farHeading;
}

bool mustJump(WalkEdge at, bool perchingEnabled) { return at == WalkEdge::dockDown && !perchingEnabled; }

}  // namespace whiskerly::WalkPlanner
