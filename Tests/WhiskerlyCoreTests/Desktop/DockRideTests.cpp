/*
 * Checks where a cat must be carried when the Dock or a floor changes beneath it. DockRide::target
 * takes whether the cat is on the Dock, its centre x and foot height, its width and the current
 * surfaces, then whether it may perch and whether it is moving. It answers with a new place, or
 * nullopt when the cat can stay or has nowhere to go. A cat on the Dock and a cat on the floor
 * follow different rules, so each has its own table.
 */
#include "Desktop/DockRide.h"

#include "Desktop/SurfaceTestSupport.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

using namespace whiskerly;
using namespace whiskerly::SurfaceTestSupport;

namespace whiskerly {
// Lives beside DockRideTarget so that GoogleTest prints a readable target when a comparison fails.
inline void PrintTo(const DockRideTarget& t, std::ostream* os) {
    *os << "ride to " << t.centerX << ", " << t.y << " on " << toString(t.kind).toStdString();
}
}  // namespace whiskerly

namespace {

// Half of this width, 50, is kept free at both ends of a surface so that the whole cat fits on it.
constexpr double rideCat = 100;
const Surface rideLeftFloor = floorSurface(8, 292, 0, "left");     // walkable 58 ... 242
const Surface rideRightFloor = floorSurface(1148, 1432, 0, "right");
const Surface rideWholeFloor = floorSurface(8, 1432, 0);

std::vector<Surface> rideWithDock(double minX, double maxX, double y) {
    return {rideLeftFloor, rideRightFloor, dockSurface(minX, maxX, y)};
}

// A cat on the Dock stays with it while it still fits there, moved to the nearest walkable x. On a
// Dock from 400 to 1000 the centre may lie between 450 and 950, so a cat at 1000 goes to 950. A
// Dock from 680 to 760 is narrower than the cat and is ignored, which sends it to the floor.
TEST(DockRide, ACatOnTheDockFollowsIt) {
    struct Case {
        const char* rule;
        double x, footY;
        std::vector<Surface> surfaces;
        std::optional<DockRideTarget> expected;
    };
    const Case cases[] = {
        {"the Dock grew, the cat is still inside: no ride", 700, 70, rideWithDock(300, 1140, 70), std::nullopt},
        {"the Dock shrank past the cat: to the new walkable end", 1000, 70, rideWithDock(400, 1000, 70),
         DockRideTarget{950, 70, SurfaceKind::dockTop}},
        {"the Dock's top rose by 10: straight up", 700, 70, rideWithDock(308, 1132, 80),
         DockRideTarget{700, 80, SurfaceKind::dockTop}},
        {"a change of 0.5: no ride", 700, 70, rideWithDock(308, 1132, 70.5), std::nullopt},
        {"a change of 0.6: a ride", 700, 70, rideWithDock(308, 1132, 70.6), DockRideTarget{700, 70.6, SurfaceKind::dockTop}},
        {"the Dock hid: down to the nearest floor", 700, 70, {rideWholeFloor}, DockRideTarget{700, 0, SurfaceKind::screenBottom}},
        {"the Dock hid, floors beside it: the nearer one's end", 400, 70, {rideLeftFloor, rideRightFloor},
         DockRideTarget{242, 0, SurfaceKind::screenBottom}},
        {"only a Dock the cat does not fit on counts as gone", 700, 70, {rideWholeFloor, dockSurface(680, 760, 70)},
         DockRideTarget{700, 0, SurfaceKind::screenBottom}},
        {"no Dock and no floor", 700, 70, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Perching must not matter to a cat that is already on the Dock, so both values have to
        // give the same target.
        for (const bool perching : {true, false}) {
            EXPECT_EQ(DockRide::target(true, c.x, c.footY, rideCat, c.surfaces, perching, false), c.expected);
        }
    }
}

// A Dock that comes up under the cat lifts it even when it is moving or perching is off, while a
// risen floor lifts only a cat that is not moving. The Dock from 308 to 1132 is walkable from 358
// to 1082. At x 300 the cat is under no surface, and both the Dock's end at 358 and the floor's
// end at 242 are 58 away, so perching decides between them.
TEST(DockRide, ACatOnTheFloorIsLiftedOnlyByADockUnderIt) {
    struct Case {
        const char* rule;
        double x, footY;
        std::vector<Surface> surfaces;
        bool perching, moving;
        std::optional<DockRideTarget> expected;
    };
    const Case cases[] = {
        {"the Dock came up under the cat, perching off", 700, 0, rideWithDock(308, 1132, 70), false, false,
         DockRideTarget{700, 70, SurfaceKind::dockTop}},
        {"the Dock came up under a moving cat", 700, 0, rideWithDock(308, 1132, 70), false, true,
         DockRideTarget{700, 70, SurfaceKind::dockTop}},
        {"under the Dock's very edge: onto its walkable end", 308, 0, rideWithDock(308, 1132, 70), false, false,
         DockRideTarget{358, 70, SurfaceKind::dockTop}},
        {"standing on its floor: no ride", 100, 0, rideWithDock(308, 1132, 70), true, false, std::nullopt},
        {"within 0.5 of its floor: no ride", 100, 0.4, rideWithDock(308, 1132, 70), true, false, std::nullopt},
        {"its floor rose: onto it", 100, 0, {floorSurface(8, 292, 30), rideRightFloor}, false, false,
         DockRideTarget{100, 30, SurfaceKind::screenBottom}},
        {"its floor rose, but the cat moves: left alone", 100, 0, {floorSurface(8, 292, 30), rideRightFloor}, false, true,
         std::nullopt},
        {"beside the floors at Dock height, perching on: onto the Dock", 300, 70, rideWithDock(308, 1132, 70), true, false,
         DockRideTarget{358, 70, SurfaceKind::dockTop}},
        {"beside the floors at Dock height, perching off: onto a floor", 300, 70, rideWithDock(308, 1132, 70), false, false,
         DockRideTarget{242, 0, SurfaceKind::screenBottom}},
        {"already where the nearest placement is", 242, 0, {rideLeftFloor, rideRightFloor}, false, false, std::nullopt},
        {"no surfaces", 300, 0, {}, true, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(DockRide::target(false, c.x, c.footY, rideCat, c.surfaces, c.perching, c.moving), c.expected);
    }
}

// Comparisons with NaN are false, so such a position could slip through range checks and end up in
// the target. Surfaces are present in both calls, which leaves the position as the reason for the
// empty answer.
TEST(DockRide, NonFiniteCatPositionsGiveNoTarget) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(DockRide::target(true, nan, 70, rideCat, {rideWholeFloor}, true, false), std::nullopt);
    EXPECT_EQ(DockRide::target(false, 700, nan, rideCat, rideWithDock(308, 1132, 70), true, false), std::nullopt);
}

}  // namespace
