/*
 * Checks how a dragged cat is moved, released and settled, and how a cat left on no screen is put
 * back. A test sends deltas to the drag mover or starts the rescue, then advances a hand-driven
 * clock and reads the fake panel's position, surface kind and flags. The order matters: the first
 * delta begins a drag, the end call or the watchdog settles it, and the landing can be read once
 * the glide has run. Expected x values follow from the 100-point cat, whose centre stays 50 points
 * inside a surface's ends.
 */
#include "Desktop/PanelDrag.h"

#include "AppTestSupport.h"
#include "CatPacks/LogCapture.h"
#include "Desktop/FakeMoverPanel.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Floors either side of a Dock from 700 to 1200 with its top at 60.
struct DragBench : MoverBench {
    // Counts the runs of onDragStart, as ends does for onDragEnd; a drag made of several deltas
    // must still count once.
    int starts = 0;
    int ends = 0;
    DragBench() {
        // With half a cat, 50, taken off both ends, the centre may stand from 58 to 642 on the
        // left floor, 1258 to 1862 on the right one and 750 to 1150 on the Dock.
        panel.surfacesByScreen[primaryID] = {floorSurface(".bottom.left", 8, 692),
                                             floorSurface(".bottom.right", 1208, 1912), dockSurface(700, 1200, 60)};
        panel.setCentre(300, 0);
        // The callbacks hold this, so a bench must stay where it was built; a copy would count
        // into the original.
        movers.drag.onDragStart = [this] { ++starts; };
        movers.drag.onDragEnd = [this] { ++ends; };
    }
    // Turns an absolute target into the delta the mover takes, measured from where the panel is
    // now. The foot is the panel's lower edge, not its centre.
    void dragTo(double centreX, double footY) {
        movers.drag.catSceneDragDidChange(centreX - panel.midX(), footY - panel.minY());
    }
};

TEST(PanelDrag, TheCentreStopsAtTheScreensOuterEdge) {
    DragBench bench;
    // From centre x 300 this asks for 5300 and is cut to 1920. The limit applies to the centre,
    // not to the box.
    bench.movers.drag.catSceneDragDidChange(5000, 3000);
    EXPECT_DOUBLE_EQ(bench.panel.midX(), 1920);
    EXPECT_DOUBLE_EQ(bench.panel.frame().midY(), 1080);
    EXPECT_GT(bench.panel.frame().maxX(), 1920) << "the box may hang over the edge";
    bench.movers.drag.catSceneDragDidChange(-9000, -9000);
    EXPECT_DOUBLE_EQ(bench.panel.midX(), 0);
    EXPECT_DOUBLE_EQ(bench.panel.frame().midY(), 0);
    EXPECT_EQ(bench.starts, 1) << "one drag";
}

TEST(PanelDrag, TheFirstEventCancelsTheRunningMovementAndAWalkOffTheDock) {
    DragBench bench;
    bench.panel.walkingOffDock = true;
    MovementEngine::Movement walk;
    walk.duration = 2;
    walk.to = {1000, 0};
    bench.panel.engine.animateMovement(walk);
    // One small delta is enough to take over: it stops the engine, clears walkingOffDock and moves
    // the cat from 300 to 310.
    bench.movers.drag.catSceneDragDidChange(10, 40);
    EXPECT_FALSE(bench.panel.isMoving());
    EXPECT_FALSE(bench.panel.walkingOffDock);
    EXPECT_TRUE(bench.panel.isDragging);
    // 3 s is longer than the 2 s walk, so a walk still alive would have changed x by now.
    bench.panel.line.advanceBy(3);
    EXPECT_DOUBLE_EQ(bench.panel.midX(), 310) << "the cancelled walk never moves it again";
}

TEST(PanelDrag, DropsOnTheNearestSurface) {
    struct Case {
        const char* name;
        bool perching;
        bool reduceMotion;
        Point dropAt;  // centre x, foot y
        Point landing;
        SurfaceKind kind;
    };
    // The drop at 760 is over the Dock. With perching off the floor positions compete: 642 is 118
    // away and 1258 is 498 away, so the left floor wins. With perching on, 760 lies within the
    // Dock's 750 to 1150 and is kept.
    const std::vector<Case> cases{
        {"over the Dock, perching off: beside it", false, false, {760, 300}, {642, 0}, SurfaceKind::screenBottom},
        {"over the Dock, perching on: onto it", true, false, {760, 300}, {760, 60}, SurfaceKind::dockTop},
        {"high over the right floor", false, false, {1500, 700}, {1500, 0}, SurfaceKind::screenBottom},
        {"reduced motion: put down at once", false, true, {1500, 700}, {1500, 0}, SurfaceKind::screenBottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DragBench bench;
        bench.panel.dockPerchingEnabled = c.perching;
        bench.panel.userReduceMotion = c.reduceMotion;
        // Zeroed so that the later check for 1 shows the drop itself starting the sprite.
        bench.panel.spriteSpeed = 0;
        bench.dragTo(c.dropAt.x, c.dropAt.y);
        bench.movers.drag.catSceneDragDidEnd();
        EXPECT_FALSE(bench.panel.isDragging);
        EXPECT_EQ(bench.ends, 1);
        EXPECT_EQ(bench.panel.currentSurfaceKind, c.kind) << "set as the drop begins";
        EXPECT_EQ(bench.panel.isMoving(), !c.reduceMotion);
        if (!c.reduceMotion) {
            EXPECT_DOUBLE_EQ(bench.panel.spriteSpeed, 1);
            EXPECT_NEAR(bench.runUntilStill(), PanelDrag::glideSeconds, 0.04);
        }
        // With reduced motion the clock has not been advanced at all, so these checks also show
        // that the end call put the cat down itself.
        EXPECT_NEAR(bench.panel.midX(), c.landing.x, 1e-6);
        EXPECT_NEAR(bench.panel.minY(), c.landing.y, 1e-6);
    }
}

TEST(PanelDrag, AFullWidthPanelTakesTheDroppedCatWithPerchingOff) {
    MoverBench bench;
    // A Dock as wide as the screen leaves no floor, so its top has to serve although perching is
    // not turned on.
    bench.panel.surfacesByScreen[bench.primaryID] = {dockSurface(0, 1920, 40)};
    bench.panel.setCentre(900, 400);
    bench.movers.drag.catSceneDragDidChange(5, 5);
    bench.movers.drag.catSceneDragDidEnd();
    bench.runUntilStill();
    EXPECT_NEAR(bench.panel.minY(), 40, 1e-6);
    EXPECT_EQ(bench.panel.currentSurfaceKind, SurfaceKind::dockTop);
}

TEST(PanelDrag, ALostMouseUpEndsAtTheNextWatchdogFiring) {
    LogCapture logs;
    DragBench bench;
    // The watchdog goes by the button's state: while it reads down, a drag may pause without a new
    // delta.
    bench.panel.button1 = true;
    bench.dragTo(1500, 600);
    bench.panel.line.advanceBy(0.6);
    EXPECT_TRUE(bench.panel.isDragging) << "the button is still down";
    bench.panel.button1 = false;  // released outside any window: no mouse-up comes
    // The time covered is 0.6 to 0.84 s after the drag began; a check every 0.25 s would fall at
    // 0.75 s, inside it.
    bench.panel.line.advanceBy(0.24);
    EXPECT_FALSE(bench.panel.isDragging) << "ended within 0.25 s of the release";
    EXPECT_EQ(bench.ends, 1);
    EXPECT_TRUE(logs.contains(QStringLiteral("Drag ended without a mouse-up; settling the cat")));
    bench.runUntilStill();
    EXPECT_NEAR(bench.panel.minY(), 0, 1e-6) << "settled as after a mouse-up";
    EXPECT_EQ(bench.panel.line.activeCount(), 0) << "no watchdog left running";

    bench.movers.drag.catSceneDragDidEnd();
    EXPECT_EQ(bench.ends, 1) << "a mouse-up after the watchdog's end is nothing";
}

TEST(OffScreenRescue, PutsAVisibleCatOnNoScreenBackWithinThreeSeconds) {
    struct Case {
        const char* name;
        bool visible;
        double alpha;
        bool dragging;
        bool rescued;
    };
    const std::vector<Case> cases{
        {"shown", true, 1, false, true},
        {"ordered out", false, 1, false, false},
        {"alpha 0", true, 0, false, false},
        {"being dragged", true, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        MoverBench bench;
        bench.panel.surfacesByScreen[bench.primaryID] = {floorSurface(".bottom", 8, 1912)};
        // Its screen was unplugged: the panel is left right of the primary one.
        bench.panel.setCentre(2600, 300);
        // The remembered screen is not the primary one, so the rescue counts as an arrival, with
        // the centre at 40 + 50 = 90 instead of a kept x.
        bench.panel.lastPlacedScreenID = QStringLiteral("screen-HDMI-1");
        bench.panel.visible = c.visible;
        bench.panel.alpha = c.alpha;
        bench.panel.isDragging = c.dragging;
        bench.movers.rescue.start();
        // A second start must not add a timer; the active count at the end shows that it did not.
        bench.movers.rescue.start();
        bench.panel.line.advanceBy(2.9);
        EXPECT_DOUBLE_EQ(bench.panel.midX(), 2600) << "not before the timer";
        bench.panel.line.advanceBy(0.2);
        EXPECT_EQ(bench.panel.midX() == 90, c.rescued) << bench.panel.midX();
        EXPECT_EQ(logs.contains(QStringLiteral("The cat was on no screen; putting it back on the floor")), c.rescued);
        bench.panel.line.advanceBy(30);
        EXPECT_EQ(bench.panel.line.activeCount(), 1) << "one rescue timer, for good";
    }
}

TEST(OffScreenRescue, ChoosesTheScreenNearestTheOldCentre) {
    MoverBench bench;
    bench.panel.screens.current.push_back(
        {QStringLiteral("HDMI-1"), QRect(1920, 56, 1280, 1024), QRect(1920, 56, 1280, 1024), 1});
    const QString right = QStringLiteral("screen-HDMI-1");
    bench.panel.surfacesByScreen[right] = {Surface{right + ".bottom", right, SurfaceKind::screenBottom, 1928, 3192, 0, 1}};
    // 3500 is 300 points from the second screen's right edge at 3200, but 1580 from the primary
    // screen's edge at 1920.
    bench.panel.setCentre(3500, 300);
    bench.movers.rescue.check();
    EXPECT_DOUBLE_EQ(bench.panel.midX(), 1920 + 40 + 50);
    EXPECT_EQ(bench.panel.lastPlacedScreenID, right);
    bench.movers.rescue.check();
    EXPECT_DOUBLE_EQ(bench.panel.midX(), 2010) << "on a screen: left alone";
}

}  // namespace
