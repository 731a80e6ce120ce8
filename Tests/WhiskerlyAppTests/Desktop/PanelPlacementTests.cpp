/*
 * Checks where the cat is put when it arrives on a screen, when its surroundings change and when
 * other code asks about its place. Tests list the surfaces of a screen, set the panel's centre and
 * surface kind, call the placement and read the result at once; no clock is advanced. The surface
 * kind tells floor from Dock where the position alone would not, and the remembered screen decides
 * between keeping x and arriving 40 points in from the left. A floor is preferred for an arriving
 * cat, then the top of a full-width panel, then the frame's bottom edge.
 */
#include "Desktop/PanelPlacement.h"

#include "AppTestSupport.h"
#include "Desktop/FakeMoverPanel.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A second screen to the right of the primary one, 1280 x 1024, bottoms aligned.
void addRightScreen(FakeMoverPanel& panel) {
    // QRect counts y downwards, so 56 + 1024 = 1080 puts both bottoms level. The tests look this
    // screen up as screen-HDMI-1, the name given here with a prefix.
    panel.screens.current.push_back(
        {QStringLiteral("HDMI-1"), QRect(1920, 56, 1280, 1024), QRect(1920, 56, 1280, 1024), 1});
}

TEST(PanelPlacement, PlaceOnBottomFloor) {
    struct Case {
        const char* name;
        bool onOtherScreen;           // the cat starts on the right-hand screen
        std::vector<Surface> floors;  // of the primary screen
        double startX;
        Point origin;
        SurfaceKind kind;
    };
    // The origin is the box's left edge, 50 left of the centre. A floor from 300 allows centres
    // from 350, so the origin is 300 and not 40. A floor ending at 600 allows centres up to 550,
    // so a cat at 900 comes to origin 500.
    const std::vector<Case> cases{
        {"another screen: 40 + box/2 in from its left edge", true, {floorSurface(".bottom", 8, 1912)}, 2500,
         {40, 0}, SurfaceKind::screenBottom},
        {"another screen, floor starting further in: the nearest floor position", true,
         {floorSurface(".bottom.right", 300, 1912)}, 2500, {300, 0}, SurfaceKind::screenBottom},
        {"the same screen keeps x", false, {floorSurface(".bottom", 8, 1912)}, 900, {850, 0},
         SurfaceKind::screenBottom},
        {"the same screen, x beyond the floor: its end", false, {floorSurface(".bottom.left", 8, 600)}, 900,
         {500, 0}, SurfaceKind::screenBottom},
        {"no floor, a full-width panel: on its top", true, {dockSurface(0, 1920, 48)}, 2500, {40, 48},
         SurfaceKind::dockTop},
        {"no surface at all: the frame's bottom, 40 in", true, {}, 2500, {40, 0}, SurfaceKind::screenBottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MoverBench bench;
        addRightScreen(bench.panel);
        bench.panel.surfacesByScreen[bench.primaryID] = c.floors;
        bench.panel.setCentre(c.onOtherScreen ? c.startX : c.startX, c.onOtherScreen ? 56 : 0);
        // Starts from the Dock kind, so a result of screenBottom shows that the placement wrote
        // it.
        bench.panel.currentSurfaceKind = SurfaceKind::dockTop;
        bench.movers.placement.placeOnBottomFloor(bench.primary());
        EXPECT_DOUBLE_EQ(bench.panel.origin.x, c.origin.x);
        EXPECT_DOUBLE_EQ(bench.panel.origin.y, c.origin.y);
        EXPECT_EQ(bench.panel.currentSurfaceKind, c.kind);
        EXPECT_EQ(bench.panel.lastPlacedScreenID, bench.primaryID);
    }
}

TEST(PanelPlacement, APanelOnNoScreenCountsAsOnTheScreenItWasLastPlacedOn) {
    MoverBench bench;
    bench.panel.surfacesByScreen[bench.primaryID] = {floorSurface(".bottom", 8, 1912)};
    // At foot y -5000 no screen holds the panel, so the remembered ID has to stand in for the
    // current screen.
    bench.panel.setCentre(900, -5000);
    ASSERT_FALSE(bench.panel.currentScreen());
    bench.panel.lastPlacedScreenID = bench.primaryID;
    bench.movers.placement.placeOnBottomFloor(bench.primary());
    EXPECT_DOUBLE_EQ(bench.panel.midX(), 900) << "kept its x";
    bench.panel.setCentre(900, -5000);
    // An ID that differs from the target screen's means an arrival, with the centre at 40 + 50 =
    // 90 and the old x dropped.
    bench.panel.lastPlacedScreenID = QStringLiteral("screen-gone");
    bench.movers.placement.placeOnBottomFloor(bench.primary());
    EXPECT_DOUBLE_EQ(bench.panel.midX(), 90) << "arrived as on a new screen";
}

TEST(PanelPlacement, AtLaunchTheCatArrivesFortyPointsInFromTheLeft) {
    MoverBench bench;
    bench.panel.surfacesByScreen[bench.primaryID] = {floorSurface(".bottom.left", 8, 700)};
    bench.panel.visible = false;  // never shown, never placed, though its frame lies on the screen
    // Had x been kept, centre 50 would have moved to 58, the floor's first position, giving origin
    // 8. The expected 40 therefore tells an arrival from a kept x.
    bench.panel.setCentre(50, 900);
    bench.movers.placement.placeAtStart(std::nullopt);
    EXPECT_DOUBLE_EQ(bench.panel.origin.x, 40);
    EXPECT_DOUBLE_EQ(bench.panel.origin.y, 0);
    bench.panel.setCentre(300, 0);
    // The first call counts as a placement on this screen, which is why 300 survives this one.
    bench.movers.placement.placeAtStart(bench.primary());
    EXPECT_DOUBLE_EQ(bench.panel.midX(), 300) << "placed before: the same screen keeps x";
}

TEST(PanelPlacement, RevalidatePlacement) {
    struct Case {
        const char* name;
        bool perching;
        // The surface kind before the check; with perching off it decides whether a cat over the
        // Dock may stay there.
        SurfaceKind standingOn;
        Point foot;  // centre x, foot y
        Point expectedFoot;
        SurfaceKind expectedKind;
    };
    // Floors either side of a Dock from 700 to 1200 whose top is at 60.
    const std::vector<Surface> surfaces{floorSurface(".bottom.left", 8, 692), floorSurface(".bottom.right", 1208, 1912),
                                        dockSurface(700, 1200, 60)};
    // At 0.4 above the floor nothing is written and y stays 0.4, while 0.6 is past the tolerance
    // and becomes 0. Over the Dock at 760 with perching off, the nearest floor position is 642. A
    // cat already on the Dock is 1 point too high at 61 and is set to 60 without being sent away.
    const std::vector<Case> cases{
        {"within 0.5 of its spot nothing moves", false, SurfaceKind::screenBottom, {300, 0.4}, {300, 0.4},
         SurfaceKind::screenBottom},
        {"0.6 above the floor: put down", false, SurfaceKind::screenBottom, {300, 0.6}, {300, 0},
         SurfaceKind::screenBottom},
        {"past the floor's end: back to it", false, SurfaceKind::screenBottom, {660, 0}, {642, 0},
         SurfaceKind::screenBottom},
        {"perching off, over the Dock: beside it", false, SurfaceKind::screenBottom, {760, 70}, {642, 0},
         SurfaceKind::screenBottom},
        {"perching on, over the Dock: onto it", true, SurfaceKind::screenBottom, {760, 70}, {760, 60},
         SurfaceKind::dockTop},
        {"perching off but already on the Dock: stays there", false, SurfaceKind::dockTop, {900, 61}, {900, 60},
         SurfaceKind::dockTop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MoverBench bench;
        bench.panel.surfacesByScreen[bench.primaryID] = surfaces;
        bench.panel.dockPerchingEnabled = c.perching;
        bench.panel.currentSurfaceKind = c.standingOn;
        bench.panel.setCentre(c.foot.x, c.foot.y);
        bench.movers.placement.revalidatePlacement(bench.primary());
        EXPECT_DOUBLE_EQ(bench.panel.midX(), c.expectedFoot.x);
        EXPECT_DOUBLE_EQ(bench.panel.minY(), c.expectedFoot.y);
        EXPECT_EQ(bench.panel.currentSurfaceKind, c.expectedKind);
        // The screen is noted even in the case within the tolerance, where the cat does not move.
        EXPECT_EQ(bench.panel.lastPlacedScreenID, bench.primaryID);
    }
}

TEST(PanelPlacement, RevalidationWhileMovingOnlyNotesTheScreen) {
    MoverBench bench;
    bench.panel.surfacesByScreen[bench.primaryID] = {floorSurface(".bottom", 8, 1912)};
    bench.panel.setCentre(300, 200);
    MovementEngine::Movement m;
    m.duration = 1;
    m.to = {900, 200};
    bench.panel.engine.animateMovement(m);
    // The cat is 200 points above the floor, far past the tolerance, but putting it down now would
    // clash with the running movement.
    bench.movers.placement.revalidatePlacement(bench.primary());
    EXPECT_DOUBLE_EQ(bench.panel.minY(), 200);
    EXPECT_EQ(bench.panel.lastPlacedScreenID, bench.primaryID);
}

TEST(PanelPlacement, FullWidthPanelWithoutFloorStandsTheCatOnItsTop) {
    // The usual taskbar: as wide as the screen, so no floor is left beside it. Before, the cat
    // fell back to the screen's bottom edge, behind the taskbar.
    MoverBench bench;
    bench.panel.surfacesByScreen[bench.primaryID] = {dockSurface(0, 1920, 40)};
    bench.panel.setCentre(900, 300);
    bench.movers.placement.revalidatePlacement(bench.primary());
    EXPECT_DOUBLE_EQ(bench.panel.minY(), 40);
    // 900 lies within the panel's positions, 50 to 1870, so the height alone changes, from 300 to
    // 40.
    EXPECT_DOUBLE_EQ(bench.panel.midX(), 900);
    EXPECT_EQ(bench.panel.currentSurfaceKind, SurfaceKind::dockTop);
    // And stays there on the next check, perching off or not.
    bench.movers.placement.revalidatePlacement(bench.primary());
    EXPECT_DOUBLE_EQ(bench.panel.minY(), 40);
}

TEST(PanelPlacement, Queries) {
    MoverBench bench;
    addRightScreen(bench.panel);
    const auto left = floorSurface(".bottom.left", 8, 692);
    const auto right = floorSurface(".bottom.right", 1208, 1912);
    const auto dock = dockSurface(700, 1200, 60);
    bench.panel.surfacesByScreen[bench.primaryID] = {left, right, dock};
    bench.panel.surfacesByScreen[QStringLiteral("screen-HDMI-1")] = {
        Surface{QStringLiteral("screen-HDMI-1.bottom"), QStringLiteral("screen-HDMI-1"), SurfaceKind::screenBottom, 1928,
                3192, 56, 1.0}};
    auto& placement = bench.movers.placement;

    // The Dock counts as the area from its top line down to the screen's bottom edge, with the top
    // line and the side edge included.
    EXPECT_TRUE(placement.isOnDock({900, 60})) << "on its top line";
    EXPECT_TRUE(placement.isOnDock({700, 10})) << "below it, at its edge";
    EXPECT_FALSE(placement.isOnDock({900, 61})) << "above it";
    EXPECT_FALSE(placement.isOnDock({650, 10})) << "beside it";
    EXPECT_FALSE(placement.isOnDock({900, -10})) << "on no screen";

    bench.panel.setCentre(1500, 0);
    auto around = placement.surfacesForOutOfTheWay();
    ASSERT_TRUE(around);
    EXPECT_EQ(around->current, right);
    // The others keep the order of the list and come from the cat's own screen; the second
    // screen's floor is not among them.
    EXPECT_EQ(around->others, (std::vector<Surface>{left, dock}));
    // The centre stays at 1500, past the Dock's end at 1200. The kind comes before the position,
    // so the Dock becomes the current surface.
    bench.panel.currentSurfaceKind = SurfaceKind::dockTop;
    around = placement.surfacesForOutOfTheWay();
    ASSERT_TRUE(around);
    EXPECT_EQ(around->current, dock);

    // The same screen gives two answers here by surface kind alone: from its Dock there is a way
    // down, from its floor there is none. A different screen qualifies through its own floor.
    EXPECT_TRUE(placement.canHopDown(bench.primary())) << "on the Dock";
    bench.panel.currentSurfaceKind = SurfaceKind::screenBottom;
    EXPECT_FALSE(placement.canHopDown(bench.primary())) << "already on that screen's floor";
    EXPECT_TRUE(placement.canHopDown(*bench.panel.screens.screen(QStringLiteral("screen-HDMI-1"))));
    ASSERT_TRUE(placement.currentScreenFrame());
    EXPECT_EQ(*placement.currentScreenFrame(), Rect(0, 0, 1920, 1080));

    // Off every screen there is no current surface and no frame. The answers are empty or false
    // although the primary screen still has floors, so callers have to test the optionals.
    bench.panel.setCentre(1500, -3000);
    EXPECT_FALSE(placement.surfacesForOutOfTheWay());
    EXPECT_FALSE(placement.canHopDown(bench.primary()));
    EXPECT_FALSE(placement.currentScreenFrame());
}

TEST(PanelPlacement, HopDownIsOfferedOnlyWithAFloorToLandOn) {
    struct Case {
        const char* rule;
        std::vector<Surface> surfaces;
        bool onDock;
        bool expected;
    };
    // A floor from 8 to 60 is 52 points long, too short for the 100-point cat, and so counts as no
    // floor at all.
    const std::vector<Case> cases{
        {"on a Dock with floors beside it", {floorSurface(".bottom.left", 8, 692), dockSurface(700, 1200, 60)}, true, true},
        {"on a full-width bottom panel: no floor at all", {dockSurface(0, 1920, 40)}, true, false},
        {"beside it only a floor narrower than the cat",
         {floorSurface(".bottom.left", 8, 60), dockSurface(70, 1920, 40)}, true, false},
        {"on that screen's floor already", {floorSurface(".bottom", 8, 1912)}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        MoverBench bench;
        bench.panel.surfacesByScreen[bench.primaryID] = c.surfaces;
        // The Dock cases put the foot at 40 although one Dock's top is 60; the kind set on the
        // next line is what marks the cat as standing on the Dock.
        bench.panel.setCentre(900, c.onDock ? 40 : 0);
        bench.panel.currentSurfaceKind = c.onDock ? SurfaceKind::dockTop : SurfaceKind::screenBottom;
        EXPECT_EQ(bench.movers.placement.canHopDown(bench.primary()), c.expected);
    }

    // From another screen, only onto a screen with a floor.
    MoverBench bench;
    addRightScreen(bench.panel);
    // The cat stays on the right-hand screen while the primary screen's surfaces are exchanged: a
    // full-width Dock alone refuses the hop, a floor allows it.
    bench.panel.setCentre(2500, 56);
    const ScreenInfo right = *bench.panel.screens.screen(QStringLiteral("screen-HDMI-1"));
    bench.panel.surfacesByScreen[bench.primaryID] = {dockSurface(0, 1920, 40)};
    EXPECT_FALSE(bench.movers.placement.canHopDown(bench.primary()));
    bench.panel.surfacesByScreen[bench.primaryID] = {floorSurface(".bottom", 8, 1912)};
    EXPECT_TRUE(bench.movers.placement.canHopDown(bench.primary()));
    EXPECT_FALSE(bench.movers.placement.canHopDown(right)) << "its own screen's floor";
}

}  // namespace
