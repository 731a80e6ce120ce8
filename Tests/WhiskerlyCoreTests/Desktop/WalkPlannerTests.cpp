/*
 * Checks the decisions behind a walk: where a leg ends, what kind of edge lies ahead, which Dock
 * end to head for, and whether the cat must jump there. The edge kind links them: it is worked out
 * from the neighbouring surfaces, handed to the leg, which reports it only when the end is
 * reached, and read again by the jump rule. Headings are signed, 1 for right and -1 for left.
 */
#include "Desktop/WalkPlanner.h"

#include "Desktop/SurfaceTestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::SurfaceTestSupport;

namespace {

constexpr double walkCat = 100;

TEST(WalkPlanner, LegStopsAtTheEndAheadWithItsEdge) {
    // The centre range of a cat 100 wide on a surface from 0 to 1000.
    const ClosedRange<double> range{50, 950};
    struct Case {
        const char* rule;
        double fromX, heading, distance;
        WalkLeg expected;
    };
    // An expected leg holds the target x, the distance and the edge, which is empty when the walk
    // stops short. From 500 to the right, 100 ends at 600 without an edge, while 450 lands exactly
    // on 950 and reports it.
    const Case cases[] = {
        {"short of the end: no edge", 500, 1, 100, {600, 100, std::nullopt}},
        {"left, short of the end", 500, -1, 100, {400, 100, std::nullopt}},
        {"reaching the end exactly counts as reaching it", 500, 1, 450, {950, 450, WalkEdge::dockUp}},
        {"past the end: stops there", 500, -1, 1000, {50, 450, WalkEdge::dockUp}},
        {"already at the end: no room", 950, 1, 30, {950, 0, WalkEdge::dockUp}},
        {"outside the range behind the end: no room", 990, 1, 30, {950, 0, WalkEdge::dockUp}},
        {"heading 0 counts as left", 500, 0, 1000, {50, 0, WalkEdge::dockUp}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(WalkPlanner::leg(c.fromX, c.heading, c.distance, range, WalkEdge::dockUp), c.expected);
    }
}

TEST(WalkPlanner, EdgeSeesTheDockBesideAFloorAndTheFloorBelowTheDock) {
    const Surface left = floorSurface(8, 292, 0, "left");
    const Surface right = floorSurface(1148, 1432, 0, "right");
    const Surface dock = dockSurface(308, 1132, 70);  // 16 points from each floor
    struct Case {
        const char* rule;
        double ahead;
        Surface on;
        std::vector<Surface> among;
        // Matters on a floor, where it decides between stepping up and a wall; leaving the Dock
        // gives dockDown with it on or off.
        bool perching;
        WalkEdge expected;
    };
    // A neighbour counts when the gap to it is from -1 to 48 points. The left floor ends at 292,
    // so a Dock starting at 340 (gap 48) or 291 (gap -1) counts, and one at 341 or 290 does not.
    // The neighbour must also have room for the cat: a Dock from 300 to 380 is only 80 wide.
    const Case cases[] = {
        {"floor, Dock ahead within 48, perching on", 1, left, {left, right, dock}, true, WalkEdge::dockUp},
        {"floor, Dock ahead, perching off", 1, left, {left, right, dock}, false, WalkEdge::wall},
        {"floor, Dock behind", -1, left, {left, right, dock}, true, WalkEdge::wall},
        {"right floor, Dock to its left", -1, right, {left, right, dock}, true, WalkEdge::dockUp},
        {"floor, Dock 48 points away still counts", 1, left, {left, dockSurface(340, 1132, 70)}, true, WalkEdge::dockUp},
        {"floor, Dock 49 points away does not", 1, left, {left, dockSurface(341, 1132, 70)}, true, WalkEdge::wall},
        {"floor, Dock overlapping by a point counts", 1, left, {left, dockSurface(291, 1132, 70)}, true,
         WalkEdge::dockUp},
        {"floor, Dock overlapping by two points does not", 1, left, {left, dockSurface(290, 1132, 70)}, true,
         WalkEdge::wall},
        {"floor, a Dock the cat does not fit on", 1, left, {left, dockSurface(300, 380, 70)}, true, WalkEdge::wall},
        {"Dock, floor beyond its right end", 1, dock, {left, right, dock}, false, WalkEdge::dockDown},
        {"Dock, floor beyond its left end", -1, dock, {left, right, dock}, true, WalkEdge::dockDown},
        {"Dock, no floor to its right", 1, dock, {left, dock}, false, WalkEdge::wall},
        {"Dock, a floor touching by a point counts", 1, dock, {dock, floorSurface(1131, 1432)}, false,
         WalkEdge::dockDown},
        {"Dock, a floor too short for the cat", 1, dock, {dock, floorSurface(1148, 1200)}, false, WalkEdge::wall},
        {"a shelf is always a wall", 1, shelfSurface(0, 300, 0), {dock}, true, WalkEdge::wall},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(WalkPlanner::edge(c.ahead, c.on, c.among, walkCat, c.perching), c.expected);
    }
}

TEST(WalkPlanner, NearestEndHeadingPrefersAnEndWithAFloorBelow) {
    // Its middle is at 700, and both floors are 8 points away from its ends.
    const Surface dock = dockSurface(300, 1100, 70);
    const Surface left = floorSurface(8, 292);
    const Surface right = floorSurface(1108, 1432);
    struct Case {
        const char* rule;
        double x;
        std::vector<Surface> among;
        double expected;
    };
    // A floor below outweighs distance: at 900 the right end is nearer, but with only the left
    // floor present the answer is left. Distance decides when both ends have a floor or neither
    // has.
    const Case cases[] = {
        {"floors at both ends: the nearer, right", 800, {left, right, dock}, 1},
        {"floors at both ends: the nearer, left", 500, {left, right, dock}, -1},
        {"the middle counts as right", 700, {left, right, dock}, 1},
        {"only the far end has a floor: there", 900, {left, dock}, -1},
        {"only the near end has a floor", 900, {right, dock}, 1},
        {"no floor at all: the nearer end", 400, {dock}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(WalkPlanner::nearestEndHeading(c.x, dock, c.among, walkCat), c.expected);
    }
    // Called without surfaces, it goes by distance alone, and the exact middle counts as right.
    EXPECT_EQ(WalkPlanner::nearestEndHeading(700, dock), 1);
    EXPECT_EQ(WalkPlanner::nearestEndHeading(699.9, dock), -1);
}

// Both conditions are needed: the edge leads down from the Dock and perching is off.
TEST(WalkPlanner, MustJumpOnlyOffTheDockWithPerchingOff) {
    EXPECT_TRUE(WalkPlanner::mustJump(WalkEdge::dockDown, false));
    EXPECT_FALSE(WalkPlanner::mustJump(WalkEdge::dockDown, true));
    EXPECT_FALSE(WalkPlanner::mustJump(WalkEdge::dockUp, false));
    EXPECT_FALSE(WalkPlanner::mustJump(WalkEdge::wall, false));
}

}  // namespace
