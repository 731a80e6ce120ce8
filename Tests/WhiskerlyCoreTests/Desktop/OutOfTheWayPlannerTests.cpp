/*
 * Checks how a cat gets away from an area it covers. The planner first looks for a clear spot on
 * the surface the cat stands on, and otherwise may leave a Dock for a floor, settle for the less
 * covered end of a floor, or jump up to a Dock when perching is allowed. If none of these helps,
 * the cat stays. The result is a move that carries a target x unless it is a stay.
 */
#include "Desktop/OutOfTheWayPlanner.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace whiskerly {
// Failed comparisons print through the move's own description, so a wrong plan shows both its case
// and its target.
void PrintTo(const OutOfTheWayMove& move, std::ostream* os) { *os << move.description().toStdString(); }
}  // namespace whiskerly

namespace {

// Floors made here share one identifier even within a single case, so the expected target x is
// what tells them apart.
Surface plannerFloor(double minX, double maxX, double y = 0) {
    return Surface{QStringLiteral("screen-0.bottom"), QStringLiteral("screen-0"), SurfaceKind::screenBottom,
                   minX, maxX, y, 1.0};
}
Surface plannerDock(double minX, double maxX, double y) {
    return Surface{QStringLiteral("screen-0.dockTop"), QStringLiteral("screen-0"), SurfaceKind::dockTop,
                   minX, maxX, y, 0.8};
}
// A 100 x 100 cat standing at y with its centre at x.
ScreenRect plannerCatAt(double x, double y = 0) { return {x - 50, y, x + 50, y + 100}; }

TEST(OutOfTheWayPlanner, WalksToTheClearFlankAwayFromTheAreaCentre) {
    struct Case {
        const char* rule;
        ScreenRect cat;
        std::vector<ScreenRect> area;
        Surface surface;
        std::vector<Surface> others;
        bool perching;
        OutOfTheWayMove expected;
    };
    // The cat is padded by 25 on each side: at 500 its right side reaches 575, and an area
    // starting there is only touched. A flank keeps half a cat, the padding and 1 more point, so
    // the left one is 450 - 76 = 374 and the right one 700 + 76 = 776. On a floor starting at 400
    // the left flank is clamped to 450, which is still covered, so the right one is used.
    const std::vector<ScreenRect> area{{450, 0, 700, 200}};
    const Case cases[] = {
        {"an empty area", plannerCatAt(500), {}, plannerFloor(0, 2000), {}, false, OutOfTheWayMove::stay()},
        {"an area that only touches the padded cat", plannerCatAt(500), {{575, 0, 700, 100}}, plannerFloor(0, 2000), {}, false,
         OutOfTheWayMove::stay()},
        {"left of the area centre: left to 374", plannerCatAt(500), area, plannerFloor(0, 2000), {}, false,
         OutOfTheWayMove::walk(374)},
        {"right of the area centre: right to 776", plannerCatAt(600), area, plannerFloor(0, 2000), {}, false,
         OutOfTheWayMove::walk(776)},
        {"at the centre with more room on the right goes right", plannerCatAt(575), area, plannerFloor(0, 2000), {}, false,
         OutOfTheWayMove::walk(776)},
        {"at the centre with more room on the left goes left", plannerCatAt(575), area, plannerFloor(0, 900), {}, false,
         OutOfTheWayMove::walk(374)},
        {"a flank off the floor is clamped to the floor's end", plannerCatAt(500), area, plannerFloor(400, 2000), {}, false,
         OutOfTheWayMove::walk(776)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(OutOfTheWayPlanner::plan(c.cat, c.area, c.surface, c.others, c.perching), c.expected);
    }
}

TEST(OutOfTheWayPlanner, FromACoveredDockJumpsDownToTheNearestFloorWithRoom) {
    // The area reaches 20 beyond both ends of the Dock, so no spot on it is clear and the planner
    // has to look at the floors.
    const Surface dock = plannerDock(400, 800, 60);
    const ScreenRect cat = plannerCatAt(600, 60);
    const std::vector<ScreenRect> wholeDock{{380, 0, 820, 300}};
    struct Case {
        const char* rule;
        std::vector<Surface> others;
        OutOfTheWayMove expected;
    };
    // The flanks are 380 - 76 = 304 and 820 + 76 = 896. The floor from 350 to 850 clamps them to
    // 400 and 800, both covered, so it is skipped. On the floor from 1500 the flank is clamped to
    // 1550, which is clear. Nearness is measured from the cat, so list order must not matter.
    const Case cases[] = {
        {"the nearer floor is tried first, whatever the order",
         {plannerFloor(1500, 2500), plannerFloor(0, 1000)}, OutOfTheWayMove::jumpDown(304)},
        {"a near floor without a clear spot is passed over",
         {plannerFloor(350, 850), plannerFloor(1500, 2500)}, OutOfTheWayMove::jumpDown(1550)},
        {"no floor with a clear spot: stay", {plannerFloor(350, 850)}, OutOfTheWayMove::stay()},
        {"a floor too short for the cat is no floor", {plannerFloor(2000, 2090)}, OutOfTheWayMove::stay()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(OutOfTheWayPlanner::plan(cat, wholeDock, dock, c.others, false), c.expected);
    }
}

TEST(OutOfTheWayPlanner, AShortFloorFallsBackToTheEndWithLessOverlap) {
    struct Case {
        const char* rule;
        ScreenRect cat;
        std::vector<ScreenRect> area;
        std::vector<Surface> others;
        bool perching;
        OutOfTheWayMove expected;
    };
    const Surface shortFloor = plannerFloor(0, 400);
    // The centre can move from 50 to 350. For the area from 120, the left flank 44 is clamped to
    // 50, where the padded cat ends at 125 and still overlaps, so no spot is clear. The end at 50
    // is covered far less than the present place, so it is taken anyway. When the area spans the
    // whole floor neither end is better, and only perching offers a way out.
    const Case cases[] = {
        {"the end covering less, more than a point away", plannerCatAt(200), {{120, 0, 400, 200}}, {}, false,
         OutOfTheWayMove::walk(50)},
        {"no end helps: stay", plannerCatAt(200), {{0, 0, 400, 200}}, {}, false, OutOfTheWayMove::stay()},
        {"perching off never jumps up", plannerCatAt(200), {{0, 0, 400, 200}}, {plannerDock(600, 1200, 60)}, false,
         OutOfTheWayMove::stay()},
        {"perching on jumps onto the first Dock top", plannerCatAt(200), {{0, 0, 400, 200}}, {plannerDock(600, 1200, 60)}, true,
         OutOfTheWayMove::jumpUp(650)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(OutOfTheWayPlanner::plan(c.cat, c.area, shortFloor, c.others, c.perching), c.expected);
    }
}

TEST(OutOfTheWayMove, DescriptionNamesTheCaseAndItsValue) {
    // Whole numbers keep one decimal in the text, so 374 reads 374.0, and a stay has neither a
    // value nor a target.
    EXPECT_EQ(OutOfTheWayMove::walk(374).description(), QStringLiteral("walk(toX: 374.0)"));
    EXPECT_EQ(OutOfTheWayMove::jumpDown(12.5).description(), QStringLiteral("jumpDown(thenWalkToX: 12.5)"));
    EXPECT_EQ(OutOfTheWayMove::stay().description(), QStringLiteral("stay"));
    EXPECT_EQ(OutOfTheWayMove::jumpUp(3).targetX(), 3.0);
    EXPECT_EQ(OutOfTheWayMove::stay().targetX(), std::nullopt);
}

}  // namespace
