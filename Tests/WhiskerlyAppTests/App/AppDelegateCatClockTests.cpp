#include "App/AppDelegate.h"

#include "App/AppDelegateSuite.h"
#include "App/FakeDesktopLayers.h"
#include "AppTestSupport.h"
#include "CatPacks/CatScene.h"
#include "Desktop/CatController.h"
#include "Desktop/CatInterrupt.h"
#include "Desktop/OverlayPanelController.h"
#include "Desktop/OverlayWindow.h"
#include "Settings/SettingsStore.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The composition root with a desktop cat whose steady clock the test moves by hand, while the
// wall clock (the system's) runs on.
class AppDelegateSteadyClockTest : public AppDelegateSuite<AppDelegateSteadyClockTest> {
protected:
    AppDelegate::Environment clockEnvironment() {
        auto env = environment();
        env.desktopLayers = desktop.factory();
        env.steadyClock = &steady;
        return env;
    }

    FakeDesktop desktop;
    // A day behind the wall clock, so that a reading of either tells which it was.
    const Date start = SystemClock().now() - 86400;
    FixedClock steady{start};
};

// Setting the system clock back an hour mid-fade kept the fade's 1/30 s timer running for that
// hour: the panel read the wall clock. On the steady clock the wall clock's time means nothing
// to it: the fade ends when the steady clock has moved its 0.2 s, and its timer stops.
TEST_F(AppDelegateSteadyClockTest, TheCatsFadesAndDrawingChecksRunOnTheSteadyClock) {
    AppDelegate delegate(clockEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.catController(), nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return delegate.launchReadiness().isReady() && delegate.catController()->isPanelShown();
    }));
    OverlayPanelController& panel = *delegate.overlayController();
    // The entrance, played out with the steady clock moving on.
    ASSERT_TRUE(waitUntil([&] {
        steady.advance(0.05);
        return !panel.isMoving() && panel.panel().alpha() == 1 && !panel.isAnimatingAlpha();
    }));

    // The scene stamps its frames, and the controller's watchdog checks them, on one clock. A
    // check counts once the steady clock is past the launch's build of the view by the
    // watchdog's spacing, so the clock moves on until one has come at its reading.
    ASSERT_TRUE(waitUntil([&] {
        if (panel.lastHealthCheckAt() == steady.now()) return true;
        steady.advance(0.05);
        return false;
    })) << "the drawing check reads the steady clock";
    EXPECT_GE(panel.scene().lastFrameAt, start);
    EXPECT_LE(panel.scene().lastFrameAt, steady.now());

    delegate.settingsStore()->update([](AppPreferences& p) { p.reduceMotion = true; });
    ASSERT_TRUE(panel.userReduceMotion);
    delegate.catController()->interrupt(CatInterrupts::Hide{});
    ASSERT_TRUE(panel.isAnimatingAlpha()) << "hiding fades";

    // Twice the fade's length goes by on the wall clock alone.
    QTest::qWait(400);
    EXPECT_TRUE(panel.isAnimatingAlpha());
    EXPECT_TRUE(panel.panel().isVisible());

    steady.advance(0.2);
    EXPECT_TRUE(waitUntil([&] { return !panel.isAnimatingAlpha(); }, 1000)) << "the fade ends on time";
    EXPECT_FALSE(panel.panel().isVisible());
    EXPECT_EQ(panel.panel().alpha(), 1) << "opaque again for the next show";
    delegate.applicationWillTerminate();
}

}  // namespace
