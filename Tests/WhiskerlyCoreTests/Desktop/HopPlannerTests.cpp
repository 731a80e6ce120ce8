/*
 * Checks where a cat's next hop lands and how high it rises on the way. The planner takes the
 * cat's position, heading and current kind of surface, and tries a step along that surface, then a
 * crossing to another one, then the end ahead, before repeating the tests in the opposite
 * direction. It returns no hop when nothing fits. The arc function is independent of the plan and
 * turns progress through a hop into a height.
 */
#include "Desktop/HopPlanner.h"

#include "Desktop/SurfaceTestSupport.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

using namespace whiskerly;
using namespace whiskerly::SurfaceTestSupport;

namespace whiskerly::HopPlanner {
// GoogleTest finds this printer by argument-dependent lookup, so it has to live in the namespace
// of Hop. In the unnamed namespace below it would not be found for a failed comparison.
inline void PrintTo(const Hop& h, std::ostream* os) {
    *os << "hop to " << h.centerX << " on " << toString(h.kind).toStdString() << " heading " << h.heading;
}
}  // namespace whiskerly::HopPlanner

namespace {

using HopPlanner::Hop;
// The cat's width, from which the distances follow: its centre keeps 50 from a surface's ends, a
// step is 100, a crossing reaches at most 250, and the end ahead must be at least 50 away.
constexpr double hopCat = 100;

// The position is a centre, so limits are measured to walkable ends, not to the edges of a
// surface. The perching flag decides whether a Dock may be hopped onto; leaving one for a floor
// works with it off.
TEST(HopPlanner, PlanPrefersAlongThenAcrossThenTheEndAheadBeforeBehind) {
    const Surface longFloor = floorSurface(0, 1000);  // walkable 50 ... 950
    const Surface dockNear = dockSurface(1020, 1800, 70);  // begins 20 points beyond the floor
    const Surface dockFar = dockSurface(1200, 1800, 70);   // its walkable end 350 from x = 900
    struct Case {
        const char* rule;
        double x, heading;
        SurfaceKind on;
        std::vector<Surface> surfaces;
        bool perching;
        std::optional<Hop> expected;
    };
    // From 900 heading right, a step would reach 1000, past the walkable end at 950. With perching
    // on, the near Dock's walkable end 1070 is 170 away and wins; with it off, the end at 950 is
    // exactly 50 away and is still taken. From 920 that end is only 30 away, so the hop turns back
    // to 820. A cat off its floor is first pulled onto it: 1100 becomes 950, and one step back
    // gives 850.
    const Case cases[] = {
        {"one width ahead on a long floor", 500, 1, SurfaceKind::screenBottom, {longFloor}, true,
         Hop{600, SurfaceKind::screenBottom, 1}},
        {"one width ahead, heading left", 500, -1, SurfaceKind::screenBottom, {longFloor}, true,
         Hop{400, SurfaceKind::screenBottom, -1}},
        {"near the end with perching on: onto the Dock's near walkable end", 900, 1, SurfaceKind::screenBottom,
         {longFloor, dockNear}, true, Hop{1070, SurfaceKind::dockTop, 1}},
        {"near the end with perching off: to the floor's end", 900, 1, SurfaceKind::screenBottom,
         {longFloor, dockNear}, false, Hop{950, SurfaceKind::screenBottom, 1}},
        {"the end less than half a width away: the same tests behind", 920, 1, SurfaceKind::screenBottom,
         {longFloor, dockNear}, false, Hop{820, SurfaceKind::screenBottom, -1}},
        {"a Dock more than 2.5 widths away is no target", 900, 1, SurfaceKind::screenBottom, {longFloor, dockFar}, true,
         Hop{950, SurfaceKind::screenBottom, 1}},
        {"a Dock more than 2.5 widths away, end too near: behind", 940, 1, SurfaceKind::screenBottom,
         {longFloor, dockFar}, true, Hop{840, SurfaceKind::screenBottom, -1}},
        {"a Dock exactly 2.5 widths away is a target", 900, 1, SurfaceKind::screenBottom,
         {longFloor, dockSurface(1100, 1800, 70)}, true, Hop{1150, SurfaceKind::dockTop, 1}},
        {"from the Dock down to the nearest floor beyond its end", 640, 1, SurfaceKind::dockTop,
         {floorSurface(1100, 1432), floorSurface(708, 1000), dockSurface(300, 700, 70)}, false,
         Hop{758, SurfaceKind::screenBottom, 1}},
        {"from a floor left onto the Dock", 1190, -1, SurfaceKind::screenBottom,
         {floorSurface(8, 292), floorSurface(1148, 1432), dockSurface(308, 1132, 70)}, true,
         Hop{1082, SurfaceKind::dockTop, -1}},
        {"off every floor: the nearest one is the current", 1100, 1, SurfaceKind::screenBottom,
         {floorSurface(0, 300), floorSurface(700, 1000)}, false, Hop{850, SurfaceKind::screenBottom, -1}},
        {"between two floors at equal distance: the earlier", 500, 1, SurfaceKind::screenBottom,
         {floorSurface(0, 300), floorSurface(700, 1000)}, false, Hop{150, SurfaceKind::screenBottom, -1}},
        {"no surface of the cat's kind", 500, 1, SurfaceKind::screenBottom, {dockNear}, true, std::nullopt},
        {"a surface the cat does not fit on", 50, 1, SurfaceKind::screenBottom, {floorSurface(0, 90)}, true,
         std::nullopt},
        {"a floor with no room either way", 60, 1, SurfaceKind::screenBottom, {floorSurface(0, 140)}, true,
         std::nullopt},
        {"a shelf is never stood on", 500, 1, SurfaceKind::manualShelf, {shelfSurface(0, 1000, 0)}, true,
         std::nullopt},
        {"no surfaces", 500, 1, SurfaceKind::screenBottom, {}, true, std::nullopt},
        {"an inverted floor", 500, 1, SurfaceKind::screenBottom, {floorSurface(1000, 0)}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(HopPlanner::plan(c.x, c.heading, hopCat, c.on, c.surfaces, c.perching), c.expected);
    }
    // On this floor an ordinary position yields a hop, so the empty result can come only from the
    // position not being a number.
    EXPECT_EQ(HopPlanner::plan(std::numeric_limits<double>::quiet_NaN(), 1, hopCat, SurfaceKind::screenBottom,
                               {longFloor}, true),
              std::nullopt);
}

// The lift depends on the fraction of the hop covered, not on its length, and scales with the
// given height, here 30.
TEST(HopPlanner, ArcLiftFollowsTheLinearFraction) {
    const double height = 0.3 * hopCat;
    struct Case {
        const char* rule;
        double fraction, expected;
    };
    // A quarter of the way gives 30 × 4 × 0.25 × 0.75 = 22.5, a parabola with its peak halfway.
    // Fractions outside 0 to 1 must be clamped first, since the same formula at 1.5 would give -90
    // and sink the cat below its surface.
    const Case cases[] = {
        {"grounded at the start", 0, 0},
        {"the full height halfway", 0.5, 30},
        {"a quarter of the way", 0.25, 22.5},
        {"grounded at the end", 1, 0},
        {"before the start counts as the start", -0.5, 0},
        {"after the end counts as the end", 1.5, 0},
        {"not a number counts as the start", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_DOUBLE_EQ(HopPlanner::arcLift(c.fraction, height), c.expected);
    }
}

}  // namespace
