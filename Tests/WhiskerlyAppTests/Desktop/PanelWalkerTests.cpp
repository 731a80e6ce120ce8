/*
 * Checks how far, how fast and in how many legs the cat walks, and what ends or prevents a walk.
 * Tests queue random draws, set stride and pace, start a walk and run a hand-driven clock until
 * the panel is still. With a stride the distance is stride x pace x (seconds - 0.35); without one
 * a further draw gives the speed. The distance is then spent in legs between the surface's ends,
 * where the cat turns or, beside the Dock, the controller is asked through onDockEdge. The queued
 * draws must match the order in which the walker takes them.
 */
#include "Desktop/PanelWalker.h"

#include "AppTestSupport.h"
#include "CatPacks/LogCapture.h"
#include "Desktop/FakeMoverPanel.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A random draw of 0.5 gives the stroll pace exactly 1.
constexpr double paceOne = 0.5;

struct WalkBench : MoverBench {
    // The default floor lets the centre go from 58 to 1862, so the short walks from 500 meet no
    // wall unless a test gives a shorter floor.
    explicit WalkBench(std::vector<Surface> surfaces = {floorSurface(".bottom", 8, 1912)}) {
        panel.surfacesByScreen[primaryID] = std::move(surfaces);
        panel.setCentre(500, 0);
    }
    // Runs the walk to its end, counting the turns it makes on the way.
    int runCountingTurns(double limit = 200) {
        int turns = 0;
        double heading = panel.heading;
        const double start = panel.line.elapsed();
        // The limit keeps a walk that does not end from hanging the test.
        while (panel.isMoving() && panel.line.elapsed() - start < limit) {
            // One tick at a time, because the heading is compared once per step and two turns
            // within a longer step would cancel out.
            panel.line.advanceBy(MovementEngine::tickInterval);
            if (panel.heading != heading) ++turns;
            heading = panel.heading;
        }
        return turns;
    }
};

TEST(PanelWalker, AStrideMatchedWalkCoversItsRampedDistanceInOneLeg) {
    WalkBench bench;
    // One draw, for the pace. With a stride no speed is drawn, so the queue must be spent at the
    // end.
    bench.random.push({paceOne});
    bench.panel.stride = 20;
    bench.movers.walker.walk(3);
    EXPECT_DOUBLE_EQ(bench.panel.walkLegPace, 1);
    EXPECT_DOUBLE_EQ(bench.panel.spriteSpeed, 0.25) << "the cycle starts at a quarter of its rate";
    bench.panel.line.advanceBy(1.5);
    EXPECT_DOUBLE_EQ(bench.panel.spriteSpeed, 1) << "full rate mid-leg";
    EXPECT_NEAR(bench.runUntilStill(), 1.5, 0.04) << "one leg of 3 s";
    EXPECT_NEAR(bench.panel.midX(), 553, 1e-6) << "20 x (3 - 0.35)";
    EXPECT_EQ(bench.panel.heading, 1);
    EXPECT_EQ(bench.panel.facingNow, CatFacing::right);
    EXPECT_DOUBLE_EQ(bench.panel.spriteSpeed, 0) << "the finished walk freezes its cycle";
    EXPECT_TRUE(bench.random.isSpent());
}

TEST(PanelWalker, APaceAlreadyChosenIsUsedOnceWithoutADraw) {
    WalkBench bench;
    bench.panel.stride = 20;
    // Takes the place of the draw: 20 x 2 x 2.65 = 106 points. It goes back to 1 after use, so one
    // hurried walk does not hurry the next.
    bench.panel.nextWalkPace = 2;
    bench.movers.walker.walk(3);
    bench.runUntilStill();
    EXPECT_NEAR(bench.panel.midX(), 500 + 40 * 2.65, 1e-6);
    EXPECT_DOUBLE_EQ(bench.panel.nextWalkPace, 1) << "consumed";
    EXPECT_EQ(bench.random.draws(), 0);
}

TEST(PanelWalker, WithoutAStrideTheDistanceComesFromARandomSpeed) {
    struct Case {
        const char* name;
        double speedDraw;
        double floorMaxX;
        double endX;
        double firstLegEndsAt;  // seconds; the walk's 3 s shared by distance
    };
    // The speed is 35 + 30 x draw points a second, so a draw of 0 gives 3 x 35 = 105. In the last
    // case the floor's final position is 550: 50 points out take 1.43 s, and the other 55 lead
    // back to 495 in the remaining 1.57 s.
    const std::vector<Case> cases{
        {"slowest: 105 points", 0, 1912, 605, 3},
        {"fastest: about 195 points", 0.999999, 1912, 500 + 3 * (35 + 30 * 0.999999), 3},
        {"105 points with a wall after 50: 3 s x 50/105, then back", 0, 600, 495, 3 * 50.0 / 105},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WalkBench bench({floorSurface(".bottom", 8, c.floorMaxX)});
        // The pace is drawn first and the speed second; swapped, the cases would get other
        // distances.
        bench.random.push({paceOne, c.speedDraw});
        bench.movers.walker.walk(3);
        EXPECT_DOUBLE_EQ(bench.panel.spriteSpeed, 1) << "no cycle rate without a stride";
        bench.panel.line.advanceBy(c.firstLegEndsAt - 0.05);
        EXPECT_TRUE(bench.panel.isMoving());
        const double total = bench.runUntilStill() + c.firstLegEndsAt - 0.05;
        EXPECT_NEAR(total, 3, 0.07);
        EXPECT_NEAR(bench.panel.midX(), c.endX, 1e-6);
    }
}

TEST(PanelWalker, AWallTurnsTheCatForTheRestOfItsDistance) {
    WalkBench bench({floorSurface(".bottom", 8, 700)});
    bench.panel.setCentre(600, 0);
    bench.random.push({paceOne});
    bench.panel.stride = 20;
    // The right limit is 700 - 50 = 650. The 50 points to it leave 193 - 50 = 143 for the way
    // back, which ends at 507.
    bench.movers.walker.walk(10);  // 193 points
    EXPECT_EQ(bench.runCountingTurns(), 1);
    EXPECT_NEAR(bench.panel.midX(), 650 - 143, 1e-6);
    EXPECT_EQ(bench.panel.heading, -1);
    EXPECT_EQ(bench.panel.facingNow, CatFacing::left);
}

TEST(PanelWalker, AWalkHasAtMostSixLegsThenItsCycleIsFrozen) {
    WalkBench bench({floorSurface(".bottom", 8, 220)});  // walkable 58 ... 170
    bench.panel.setCentre(100, 0);
    bench.random.push({paceOne});
    bench.panel.stride = 20;
    bench.movers.walker.walk(60);  // 1193 points, far more than six lengths
    // From 100 the first leg covers 70 points to 170 and the next five 112 each, 630 in all. Five
    // turns lie between the six legs; the sixth comes as the last leg ends, before the rest of the
    // distance is given up.
    EXPECT_EQ(bench.runCountingTurns(), 6);
    EXPECT_FALSE(bench.panel.isMoving());
    EXPECT_NEAR(bench.panel.midX(), 58, 1e-6) << "the sixth leg ends at the left end";
    EXPECT_DOUBLE_EQ(bench.panel.spriteSpeed, 0);
    bench.panel.line.advanceBy(5);
    EXPECT_NEAR(bench.panel.midX(), 58, 1e-6) << "no seventh leg";
}

TEST(PanelWalker, WhenTheDockVanishesTheCatDropsThenWalksTheRest) {
    WalkBench bench;  // only the floor: the Dock is gone
    // The panel still says Dock while the list holds only a floor. The walk takes this as a lost
    // Dock and drops the cat first.
    bench.panel.currentSurfaceKind = SurfaceKind::dockTop;
    bench.panel.setCentre(900, 60);
    bench.panel.stride = 20;
    bench.movers.walker.walk(3);  // 53 points, no pace drawn for the drop
    bench.panel.line.advanceBy(0.45);
    EXPECT_NEAR(bench.panel.minY(), 0, 1e-6) << "down in 0.4 s";
    EXPECT_NEAR(bench.panel.midX(), 900, 1e-6);
    EXPECT_EQ(bench.panel.currentSurfaceKind, SurfaceKind::screenBottom);
    bench.runUntilStill();
    // The drop uses 0.4 of the 3 s and the distance shrinks by the same share: 53 x 2.6 / 3 = 45.9
    // points.
    EXPECT_NEAR(bench.panel.midX(), 900 + 53 * (1 - 0.4 / 3), 1e-6);
    EXPECT_EQ(bench.random.draws(), 0);
}

TEST(PanelWalker, AtTheDocksEdgeTheControllerDecides) {
    const std::vector<Surface> surfaces{floorSurface(".bottom.left", 8, 692), floorSurface(".bottom.right", 1208, 1912),
                                        dockSurface(700, 1200, 60)};
    struct Case {
        const char* name;
        bool perching;
        bool onDock;
        double startX;
        bool controllerJumps;
        bool mustJump;
        double endX;
    };
    // From 600 the way to the floor's end at 642 uses 42 of the 193 points. If the jump is
    // declined, the other 151 lead back to 491; if it is taken over, the walk ends at 642. On the
    // Dock with perching off, 1150 is 50 away and 750 is 350 away, so the cat goes right.
    const std::vector<Case> cases{
        {"perching on, floor end next to the Dock, declined: turns back", true, false, 600, false, false, 642 - 151},
        {"perching on, floor end next to the Dock, taken over", true, false, 600, true, false, 642},
        {"perching off on the Dock: to the end with a floor below, must jump", false, true, 1100, true, true, 1150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WalkBench bench(surfaces);
        bench.panel.dockPerchingEnabled = c.perching;
        bench.panel.currentSurfaceKind = c.onDock ? SurfaceKind::dockTop : SurfaceKind::screenBottom;
        bench.panel.setCentre(c.startX, c.onDock ? 60 : 0);
        bench.panel.heading = c.onDock ? -1 : 1;  // the Dock case must pick its heading itself
        // Keeps a record of the questions, so the comparison below checks the flag and also that
        // the controller was asked exactly once.
        std::vector<bool> asked;
        bench.panel.onDockEdge = [&](bool mustJump) {
            asked.push_back(mustJump);
            return c.controllerJumps;
        };
        bench.random.push({paceOne});
        bench.panel.stride = 20;
        bench.movers.walker.walk(10);  // 193 points
        bench.runUntilStill();
        EXPECT_EQ(asked, std::vector<bool>{c.mustJump});
        EXPECT_NEAR(bench.panel.midX(), c.endX, 1e-6);
    }
}

TEST(PanelWalker, WalkingToAPoint) {
    WalkBench bench;
    bench.panel.stride = 20;
    auto& walker = bench.movers.walker;
    // Distances count from centre 500. At 20 x 2 = 40 points a second, 2 points need 0.05 + 0.35 =
    // 0.4 s, raised to 0.6, and 100 points need 2.85 s. The result is empty when there is nothing
    // to walk or no screen, so it has to be tested before use.
    EXPECT_FALSE(walker.walkDuration(500.5, 2)) << "under a point away";
    EXPECT_DOUBLE_EQ(*walker.walkDuration(502, 2), 0.6) << "never under 0.6 s";
    EXPECT_DOUBLE_EQ(*walker.walkDuration(600, 2), 100 / 40.0 + 0.35);
    bench.panel.stride.reset();
    EXPECT_DOUBLE_EQ(*walker.walkDuration(400, 1), 100 / 50.0 + 0.35) << "50 pt/s without a stride";
    bench.panel.setCentre(500, -4000);
    EXPECT_FALSE(walker.walkDuration(600, 1)) << "off every screen";

    bench.panel.setCentre(500, 0);
    bench.panel.stride = 20;
    bench.panel.walkingOffDock = true;
    // walkTo keeps to the time it is given: 200 points in 1.2 s, where walkDuration would answer
    // 5.35 s. The sprite starts at 0.25 x 2 = 0.5.
    walker.walkTo(300, 1.2, 2);
    EXPECT_FALSE(bench.panel.walkingOffDock);
    EXPECT_EQ(bench.panel.facingNow, CatFacing::left);
    EXPECT_DOUBLE_EQ(bench.panel.spriteSpeed, 0.5) << "a quarter of the brisk pace";
    EXPECT_NEAR(bench.runUntilStill(), 1.2, 0.04);
    EXPECT_NEAR(bench.panel.midX(), 300, 1e-6);
}

TEST(PanelWalker, AWalkThatCannotStartSaysWhy) {
    LogCapture logs;
    // The explicit empty list replaces the default floor and leaves the bench without a surface.
    WalkBench bench(std::vector<Surface>{});
    bench.movers.walker.walk(3);
    EXPECT_TRUE(logs.contains(QStringLiteral("Walk can't start: no floor near x 500")));
    EXPECT_FALSE(bench.panel.isMoving());

    // A floor 82 points long is present but has no position for the cat. The refusal must come
    // before the draws, or the random sequence would shift for the walks after it.
    WalkBench tiny({floorSurface(".bottom", 8, 90)});  // narrower than the cat
    tiny.panel.setCentre(50, 0);
    tiny.movers.walker.walk(3);
    EXPECT_FALSE(tiny.panel.isMoving());
    EXPECT_EQ(tiny.random.draws(), 0) << "nothing drawn for a walk that does not start";
}

}  // namespace
