/*
 * Checks how a cat's position is matched to a surface, using three searches: floors only, floors
 * together with the Dock top, and a jump down that takes the heading into account. A result pairs
 * the chosen surface with a centre x clamped into its walkable range, which is the surface
 * shortened by half the cat's width at both ends. The tables use a cat 100 wide, and list order
 * matters in them because it settles ties.
 */
#include "Desktop/SurfacePlacement.h"

#include "Desktop/SurfaceTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;
using namespace whiskerly::SurfaceTestSupport;

namespace {

// With a cat 100 wide the walkable ranges are 50 to 250 on the left floor, 750 to 1150 on the
// right floor and 350 to 650 on the Dock.
const Surface placeLeftFloor = floorSurface(0, 300, 0, "screen-1.bottom.left");
const Surface placeRightFloor = floorSurface(700, 1200, 0, "screen-1.bottom.right");
const Surface placeDock = dockSurface(300, 700, 70);

TEST(SurfacePlacement, NearestFloorPlacementClampsIntoTheNearestFloor) {
    struct Case {
        const char* rule;
        std::vector<Surface> surfaces;
        double x;
        std::optional<SurfacePlacement> expected;
    };
    // Distance is measured to the clamped x, not to the floor's edge: from 400 the left floor is
    // 150 away and the right one 350. From 500 both are 250 away, so the first in the list wins.
    const Case cases[] = {
        {"inside a floor stays", {placeLeftFloor, placeRightFloor}, 120, SurfacePlacement{placeLeftFloor, 120}},
        {"beyond the left floor's walkable end", {placeLeftFloor, placeRightFloor}, 400, SurfacePlacement{placeLeftFloor, 250}},
        {"nearer the right floor", {placeLeftFloor, placeRightFloor}, 650, SurfacePlacement{placeRightFloor, 750}},
        {"a tie goes to the first floor", {placeLeftFloor, placeRightFloor}, 500, SurfacePlacement{placeLeftFloor, 250}},
        {"a tie goes to the first floor, order swapped", {placeRightFloor, placeLeftFloor}, 500, SurfacePlacement{placeRightFloor, 750}},
        {"the Dock top is never a floor", {placeDock}, 500, std::nullopt},
        {"a shelf is ignored", {shelfSurface(0, 2000, 0), placeRightFloor}, 100, SurfacePlacement{placeRightFloor, 750}},
        {"no surfaces", {}, 500, std::nullopt},
        {"a cat wider than every floor", {floorSurface(0, 90), floorSurface(100, 150)}, 50, std::nullopt},
        {"an inverted floor is skipped", {floorSurface(300, 0), placeRightFloor}, 100, SurfacePlacement{placeRightFloor, 750}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(nearestFloorPlacement(c.surfaces, c.x, 100), c.expected);
    }
}

TEST(SurfacePlacement, NearestPlacementWeighsFloorsAndTheDockTop) {
    struct Case {
        const char* rule;
        std::vector<Surface> surfaces;
        double footX, footY;
        std::optional<SurfacePlacement> expected;
    };
    // Here the height counts too, as straight-line distance. From (340, 0) the Dock point (350,
    // 70) is about 71 away and the left floor's end at 250 is 90 away, so the Dock wins even
    // though the foot is on the floor line.
    const Case cases[] = {
        {"over the Dock, near its height", {placeLeftFloor, placeRightFloor, placeDock}, 500, 60, SurfacePlacement{placeDock, 500}},
        {"over the Dock, on the floor line", {placeLeftFloor, placeRightFloor, placeDock}, 340, 0, SurfacePlacement{placeDock, 350}},
        {"on the left floor", {placeLeftFloor, placeRightFloor, placeDock}, 100, 5, SurfacePlacement{placeLeftFloor, 100}},
        // Dock top at 100 above, floor walkable end 100 to the left: the same distance.
        {"a floor beats a Dock top at an equal distance", {dockSurface(300, 700, 100), placeLeftFloor}, 350, 0,
         SurfacePlacement{placeLeftFloor, 250}},
        {"a floor listed first keeps an equal-distance tie", {placeLeftFloor, dockSurface(300, 700, 100)}, 350, 0,
         SurfacePlacement{placeLeftFloor, 250}},
        {"of two equal floors the first wins", {placeLeftFloor, floorSurface(400, 700, 0, "other")}, 350, 0,
         SurfacePlacement{placeLeftFloor, 250}},
        {"a shelf is ignored", {shelfSurface(0, 2000, 10), placeRightFloor}, 100, 10, SurfacePlacement{placeRightFloor, 750}},
        {"nothing the cat fits on", {dockSurface(300, 350, 70)}, 320, 70, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(nearestPlacement(c.surfaces, c.footX, c.footY, 100), c.expected);
    }
}

TEST(SurfacePlacement, JumpDownPrefersAFloorAhead) {
    struct Case {
        const char* rule;
        double x, heading;
        std::optional<SurfacePlacement> expected;
    };
    // A floor ahead is chosen while it is at most 50 farther than the nearest one. From 475 the
    // left floor is 225 away and the right one 275, exactly 50 more, so the right one is taken;
    // from 400 the gap is 350 - 150 = 200 and the nearest wins.
    const Case cases[] = {
        {"heading right from 500: ahead at 750 is no farther than 50 past the nearest", 500, 1,
         SurfacePlacement{placeRightFloor, 750}},
        {"heading left from 500: the left floor is ahead and nearest", 500, -1, SurfacePlacement{placeLeftFloor, 250}},
        {"heading right from 400: ahead is 200 farther, so the nearest", 400, 1, SurfacePlacement{placeLeftFloor, 250}},
        {"heading right from 475: ahead is exactly 50 farther, still ahead", 475, 1, SurfacePlacement{placeRightFloor, 750}},
        {"heading right beyond every floor: only the nearest", 1300, 1, SurfacePlacement{placeRightFloor, 1150}},
        {"heading 0 counts as left", 500, 0, SurfacePlacement{placeLeftFloor, 250}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(jumpDownPlacement({placeLeftFloor, placeDock, placeRightFloor}, c.x, c.heading, 100), c.expected);
    }
    // The Dock top is no target for a jump down, so a list holding only the Dock gives nothing,
    // like an empty one.
    EXPECT_EQ(jumpDownPlacement({placeDock}, 500, 1, 100), std::nullopt);
    EXPECT_EQ(jumpDownPlacement({}, 500, 1, 100), std::nullopt);
}

// A NaN or infinite coordinate, or a NaN cat width, must end in no placement rather than in a
// surface with a meaningless centre.
TEST(SurfacePlacement, PointsThatAreNotNumbersFindNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(nearestFloorPlacement({placeLeftFloor}, nan, 100), std::nullopt);
    EXPECT_EQ(nearestPlacement({placeLeftFloor}, 100, inf, 100), std::nullopt);
    EXPECT_EQ(jumpDownPlacement({placeLeftFloor}, nan, 1, 100), std::nullopt);
    EXPECT_EQ(nearestFloorPlacement({placeLeftFloor}, 100, nan), std::nullopt);
}

}  // namespace
