/*
 * Checks the cat's jumps with an arc, its hops that vanish and reappear, and its rides with or off
 * the Dock. Tests set position, heading and surface kind, start a mover and read the fake panel
 * while a hand-driven clock runs. A jump or a drop switches the surface kind at its start but
 * reaches its position at its end, so the moment of reading matters. The movers meet through the
 * panel's state: a drag, a hop in flight or a ride holds off a vanishing hop, and a planned walk
 * off the Dock leaves its flag and pace there for the walker.
 */
#include "Desktop/PanelHops.h"

#include "AppTestSupport.h"
#include "Desktop/FakeMoverPanel.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Floors either side of a Dock from 700 to 1200 with its top at 60; a 100-point cat.
struct HopBench : MoverBench {
    HopBench() {
        // The Dock must stay last in this list: a later test changes and removes it through back()
        // and pop_back().
        panel.surfacesByScreen[primaryID] = {floorSurface(".bottom.left", 8, 692),
                                             floorSurface(".bottom.right", 1208, 1912), dockSurface(700, 1200, 60)};
        panel.setCentre(300, 0);
    }
};

TEST(PanelHops, AnAutonomousJump) {
    struct Case {
        const char* name;
        double startX;
        double heading;
        bool perching;
        double landX;
        double landY;
        SurfaceKind kind;
    };
    // Centres on the left floor end at 642. From 580 a full width would reach 680, so the jump is
    // shortened to 642, 62 points on. From 600 only 42 points are left, which is too short, so the
    // cat goes back to 500. With perching on, 620 + 100 leaves the floor and the Dock's first
    // position, 700 + 50, is taken.
    const std::vector<Case> cases{
        {"on a long floor: one width ahead", 300, 1, false, 400, 0, SurfaceKind::screenBottom},
        {"near the floor's end, perching on: onto the Dock's near end", 620, 1, true, 750, 60, SurfaceKind::dockTop},
        {"near the floor's end, perching off: to the floor's end", 580, 1, false, 642, 0, SurfaceKind::screenBottom},
        {"too near the end to hop there: one width back", 600, 1, false, 500, 0, SurfaceKind::screenBottom},
        {"heading left: one width back", 300, -1, false, 200, 0, SurfaceKind::screenBottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HopBench bench;
        bench.panel.setCentre(c.startX, 0);
        bench.panel.heading = c.heading;
        bench.panel.dockPerchingEnabled = c.perching;
        // Set, like the zero speed below, so that the checks after take-off show the jump changing
        // both.
        bench.panel.walkingOffDock = true;
        bench.panel.spriteSpeed = 0;
        bench.movers.hops.jump(0.6);
        EXPECT_EQ(bench.panel.currentSurfaceKind, c.kind) << "switched at take-off";
        EXPECT_FALSE(bench.panel.walkingOffDock);
        EXPECT_DOUBLE_EQ(bench.panel.spriteSpeed, 1);
        bench.panel.line.advanceBy(0.3);
        // The ground origin is the jump's path without its arc. On the way to the Dock that path
        // rises too, so the arc's height is the difference: 30 points, three tenths of the
        // 100-point cat. It has to be read in flight, as the optional is dereferenced unchecked.
        const double groundY = bench.panel.engine.groundOriginInFlight()->y;
        EXPECT_NEAR(bench.panel.minY() - groundY, 0.3 * 100, 1e-6) << "the arc peaks at half the duration";
        bench.runUntilStill();
        EXPECT_NEAR(bench.panel.midX(), c.landX, 1e-6);
        EXPECT_NEAR(bench.panel.minY(), c.landY, 1e-6);
    }
}

TEST(PanelHops, AJumpWithoutAPlanCancelsTheMovement) {
    HopBench bench;
    bench.panel.surfacesByScreen[bench.primaryID] = {floorSurface(".bottom", 8, 80)};  // narrower than the cat
    MovementEngine::Movement walk;
    walk.duration = 2;
    walk.to = {900, 0};
    bench.panel.engine.animateMovement(walk);
    // The floor is 72 points long and has no position for a 100-point cat, so no jump can be
    // planned. The old walk must stop all the same, or the cat would go on walking when a jump was
    // asked for.
    bench.movers.hops.jump(0.6);
    EXPECT_FALSE(bench.panel.isMoving());
}

TEST(PanelHops, JumpsBetweenFloorAndDock) {
    HopBench bench;
    bench.panel.setCentre(600, 0);
    // Perching is not turned on here and the jump still goes up. 600 is left of the Dock's range,
    // so the cat lands on its first position.
    bench.movers.hops.changeSurfaceJump(0.6);
    EXPECT_EQ(bench.panel.currentSurfaceKind, SurfaceKind::dockTop);
    bench.runUntilStill();
    EXPECT_NEAR(bench.panel.midX(), 750, 1e-6) << "clamped into the Dock's walkable range";
    EXPECT_NEAR(bench.panel.minY(), 60, 1e-6);

    // From 750 with heading -1 the left floor lies ahead, and its last position is 692 - 50 = 642.
    // The first jump has to be over, since this one starts from where the cat stands.
    bench.panel.heading = -1;
    bench.movers.hops.changeSurfaceJump(0.6);
    EXPECT_EQ(bench.panel.currentSurfaceKind, SurfaceKind::screenBottom);
    bench.runUntilStill();
    EXPECT_NEAR(bench.panel.midX(), 642, 1e-6) << "down onto the floor ahead";
    EXPECT_NEAR(bench.panel.minY(), 0, 1e-6);
}

TEST(PanelHops, AHopAlongTheSurface) {
    HopBench bench;
    // The cat starts out facing away from the target: 500 is to the right of 300, so the hop has
    // to turn it.
    bench.panel.facingNow = CatFacing::left;
    bench.movers.hops.hopAlong(500, 0.6);
    EXPECT_EQ(bench.panel.heading, 1);
    EXPECT_EQ(bench.panel.facingNow, CatFacing::right);
    bench.runUntilStill();
    EXPECT_NEAR(bench.panel.midX(), 500, 1e-6);
}

TEST(PanelHops, AVanishingHopIsRefusedWhileTheCatIsBusy) {
    struct Case {
        const char* name;
        std::function<void(HopBench&)> busy;
    };
    const std::vector<Case> cases{
        {"during a drag", [](HopBench& b) { b.panel.isDragging = true; }},
        {"during another vanishing hop", [](HopBench& b) { b.panel.hopInFlight = true; }},
        {"during a Dock ride", [](HopBench& b) { b.movers.dockRide.ride({400, 0, SurfaceKind::screenBottom}); }},
        {"off every screen", [](HopBench& b) { b.panel.setCentre(300, -4000); }},
        {"without a landing surface", [](HopBench& b) { b.panel.surfacesByScreen.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HopBench bench;
        c.busy(bench);
        // Taken after the busy step, because one of those steps moves the panel itself.
        const Point before = bench.panel.origin;
        bench.movers.hops.hop(1500, SurfaceKind::screenBottom);
        // An empty list means that neither a puff nor a fade was asked for; a refusal leaves no
        // trace on screen.
        EXPECT_TRUE(bench.panel.effects.isEmpty()) << bench.panel.effects.join(u',').toStdString();
        EXPECT_EQ(bench.panel.origin, before);
    }
}

TEST(PanelHops, AVanishingHopIsSilentAndRestoresTheCurrentPuffSetting) {
    struct Case {
        const char* name;
        bool settingBefore;
        bool settingDuring;  // the user changes it while the cat is away
    };
    // In two cases the setting changes during the hop, so putting back the value seen at the start
    // would fail them.
    const std::vector<Case> cases{
        {"on, unchanged", true, true},
        {"switched off meanwhile", true, false},
        {"switched on meanwhile", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HopBench bench;
        bench.panel.puffSetting = c.settingBefore;
        bench.panel.puffEffectSound = c.settingBefore;
        bench.movers.hops.hop(1500, SurfaceKind::screenBottom);
        // Both puffs and the move are done before the clock advances, as the fake panel finishes
        // its effects at once. The hopInFlight flag outlasts them and runs on the clock.
        EXPECT_EQ(bench.panel.effects, (QStringList{QStringLiteral("disappear"), QStringLiteral("appear")}));
        EXPECT_FALSE(bench.panel.puffEffectSound) << "silent";
        EXPECT_TRUE(bench.panel.hopInFlight);
        EXPECT_TRUE(bench.panel.hasMadeEntrance);
        EXPECT_DOUBLE_EQ(bench.panel.midX(), 1500);
        EXPECT_DOUBLE_EQ(bench.panel.alpha, 1);
        bench.panel.line.advanceBy(1);
        bench.panel.puffSetting = c.settingDuring;
        // 1 + 1.4 = 2.4 s is just before the guard ends, and the next 0.2 s goes past it to 2.6 s.
        bench.panel.line.advanceBy(1.4);
        EXPECT_TRUE(bench.panel.hopInFlight) << "guarded for 2.5 s";
        bench.panel.line.advanceBy(0.2);
        EXPECT_FALSE(bench.panel.hopInFlight);
        EXPECT_EQ(bench.panel.puffEffectSound, c.settingDuring) << "the setting as it is now";
    }
}

TEST(PanelHops, WithReducedMotionAVanishingHopFades) {
    HopBench bench;
    bench.panel.userReduceMotion = true;
    // 1500 is beyond the Dock's right end at 1200. Unlike a jump, this hop does not clamp x to the
    // surface.
    bench.movers.hops.hop(1500, SurfaceKind::dockTop);
    EXPECT_DOUBLE_EQ(bench.panel.midX(), 300) << "moves once faded out";
    // The fade out is over by 0.21 s and the panel moves while it is unseen. The fade in and the
    // guard are over by 0.47 s, far sooner than the 2.5 s with puffs.
    bench.panel.line.advanceBy(0.21);
    EXPECT_DOUBLE_EQ(bench.panel.midX(), 1500) << "the asked x; the Dock gives the height";
    EXPECT_DOUBLE_EQ(bench.panel.minY(), 60);
    EXPECT_EQ(bench.panel.currentSurfaceKind, SurfaceKind::dockTop);
    EXPECT_TRUE(bench.panel.hopInFlight);
    bench.panel.line.advanceBy(0.26);
    EXPECT_FALSE(bench.panel.hopInFlight);
    EXPECT_DOUBLE_EQ(bench.panel.alpha, 1);
    EXPECT_EQ(bench.panel.effects, (QStringList{QStringLiteral("alpha 0"), QStringLiteral("alpha 1")}));
}

TEST(PanelDockRide, PlanWalkOffDock) {
    struct Case {
        const char* name;
        double startX;
        std::optional<double> stride;
        double pace;
        std::optional<double> seconds;
        double heading;
    };
    // The time is the distance over 0.6 of the walking speed, plus 0.6 s. With a stride of 20 that
    // is 100 / 12 + 0.6 = 8.93 s; for 2 points the sum is 0.77 s and is raised to 1. From 800 the
    // left end at 750 is nearer than 1150, so the heading is -1, and 0.6 x 50 x 2 = 60 points a
    // second gives 1.43 s.
    const std::vector<Case> cases{
        {"100 points from the end at 20 pt/s", 1050, 20, 1, 100 / 12.0 + 0.6, 1},
        {"2 points from the end: at least 1 s", 1148, 20, 1, 1, 1},
        {"without a stride at pace 2: 50 pt/s", 800, std::nullopt, 2, 50 / 60.0 + 0.6, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HopBench bench;
        bench.panel.currentSurfaceKind = SurfaceKind::dockTop;
        bench.panel.setCentre(c.startX, 60);
        bench.panel.stride = c.stride;
        const auto seconds = bench.movers.dockRide.planWalkOffDock(bench.primary(), c.pace);
        ASSERT_TRUE(seconds);
        EXPECT_NEAR(*seconds, *c.seconds, 1e-9);
        EXPECT_EQ(bench.panel.heading, c.heading);
        // The plan leaves the flag and the pace on the panel for the walk that follows; the walker
        // uses the pace once and resets it.
        EXPECT_TRUE(bench.panel.walkingOffDock);
        EXPECT_DOUBLE_EQ(bench.panel.nextWalkPace, c.pace);
    }
    HopBench floor;
    // A refused plan comes back as an empty optional, so a caller has to test it before using the
    // seconds.
    EXPECT_FALSE(floor.movers.dockRide.planWalkOffDock(floor.primary(), 1)) << "not on the Dock";
    HopBench dragged;
    dragged.panel.currentSurfaceKind = SurfaceKind::dockTop;
    dragged.panel.setCentre(900, 60);
    dragged.panel.isDragging = true;
    EXPECT_FALSE(dragged.movers.dockRide.planWalkOffDock(dragged.primary(), 1)) << "during a drag";
}

TEST(PanelDockRide, ARideFollowsTheDockAndHoldsOffTheNextTarget) {
    HopBench bench;
    bench.panel.currentSurfaceKind = SurfaceKind::dockTop;
    bench.panel.setCentre(900, 60);
    EXPECT_FALSE(bench.movers.dockRide.dockRideTarget()) << "standing where it should";
    // The last surface is the Dock. Its top goes from 60 to 70 under a cat standing at 60, so the
    // target changes the height and keeps x at 900.
    bench.panel.surfacesByScreen[bench.primaryID].back().y = 70;  // the Dock grew taller
    const auto target = bench.movers.dockRide.dockRideTarget();
    ASSERT_TRUE(target);
    EXPECT_EQ(*target, (DockRideTarget{900, 70, SurfaceKind::dockTop}));
    bench.movers.dockRide.ride(*target);
    EXPECT_TRUE(bench.panel.rideInFlight());
    // The empty answer keeps a caller that asks repeatedly from starting a second ride on top of
    // the first.
    EXPECT_FALSE(bench.movers.dockRide.dockRideTarget()) << "none while riding";
    EXPECT_NEAR(bench.runUntilStill(), 0.15, 0.04);
    EXPECT_FALSE(bench.panel.rideInFlight());
    EXPECT_NEAR(bench.panel.minY(), 70, 1e-6);

    bench.panel.surfacesByScreen[bench.primaryID].pop_back();  // auto-hidden
    // With the Dock gone there is still a target, now on the floor, so the optional holds a value
    // here.
    bench.movers.dockRide.ride(*bench.movers.dockRide.dockRideTarget());
    bench.runUntilStill();
    EXPECT_EQ(bench.panel.currentSurfaceKind, SurfaceKind::screenBottom);
    EXPECT_NEAR(bench.panel.minY(), 0, 1e-6);
}

TEST(PanelDockRide, IdleOnTheDockWithPerchingOffAndTheDrop) {
    HopBench bench;
    bench.panel.currentSurfaceKind = SurfaceKind::dockTop;
    bench.panel.setCentre(900, 60);
    EXPECT_TRUE(bench.movers.dockRide.isIdleOnDockWithPerchingOff());
    bench.panel.dockPerchingEnabled = true;
    EXPECT_FALSE(bench.movers.dockRide.isIdleOnDockWithPerchingOff());
    bench.panel.dockPerchingEnabled = false;
    int landed = 0;
    // From 900 the left floor's last position, 642, is 258 away and the right floor's first, 1258,
    // is 358 away, so the cat goes left.
    bench.movers.dockRide.dropToFloor(0.4, [&] { ++landed; });
    EXPECT_FALSE(bench.movers.dockRide.isIdleOnDockWithPerchingOff()) << "moving, and on the floor now";
    bench.runUntilStill();
    EXPECT_EQ(landed, 1);
    EXPECT_NEAR(bench.panel.midX(), 642, 1e-6) << "the nearest floor position";
    EXPECT_NEAR(bench.panel.minY(), 0, 1e-6);

    bench.panel.surfacesByScreen.clear();
    bench.panel.spriteSpeed = 0.5;
    // Without a surface the drop neither moves the cat nor calls back, so landed stays 1. Work
    // that must happen in this case too cannot be left to the callback.
    bench.movers.dockRide.dropToFloor(0.4, [&] { ++landed; });
    EXPECT_FALSE(bench.panel.isMoving());
    EXPECT_DOUBLE_EQ(bench.panel.spriteSpeed, 0) << "no floor: the walk cycle settles";
    EXPECT_EQ(landed, 1);
}

}  // namespace
