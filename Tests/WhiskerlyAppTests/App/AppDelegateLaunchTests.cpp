/*
 * Launches an AppDelegate inside the test process and checks when the launch counts as ready, when
 * the splash may appear and how a shutdown signal becomes a clean quit. The tests call
 * applicationDidFinishLaunching themselves and then let events run through waitUntil or spin,
 * because part of the readiness is marked from the event queue. Assertions placed between those
 * two steps therefore see a launch that is still under way. The launches end with
 * applicationWillTerminate, except in the shutdown test, where the quit has to come through the
 * termination gate.
 */
#include "App/AppDelegate.h"

#include "App/AppDelegateSuite.h"
#include "App/LaunchSplash.h"
#include "App/LoginItemController.h"
#include "App/TerminationGate.h"
#include "App/UpdateController.h"
#include "AppTestSupport.h"
#include "Platform/DBusNameOwner.h"
#include "Platform/FakeSessionServices.h"
#include "Platform/PrivateBus.h"
#include "Platform/SessionEvents.h"
#include "Reminders/ReminderCoordinator.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The composition root's launch gate, splash and quit, on a private bus and throw-away folders.
class AppDelegateLaunchTest : public AppDelegateSuite<AppDelegateLaunchTest> {
protected:
    // Finds the splash by object name among the top-level widgets instead of asking the delegate,
    // so the tests see what is really on screen. Hidden ones are left out, which makes an empty
    // result mean "not showing" rather than "never made".
    static std::vector<QWidget*> splashWindows() {
        std::vector<QWidget*> found;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == LaunchSplash::windowName && top->isVisible()) found.push_back(top);
        return found;
    }
};

TEST_F(AppDelegateLaunchTest, TheChosenLookIsReadyOnceTheCatalogIsReadAndTheArtAfterLaunchThenDeferredActionsRunInOrder) {
    AppDelegate delegate(environment());
    std::vector<int> ran;
    // Queued before the launch starts, while the second action is queued during it; the order 1, 2
    // below shows that both wait in the same line.
    delegate.runAfterLaunchReady([&] { ran.push_back(1); });
    delegate.applicationDidFinishLaunching();
    EXPECT_FALSE(delegate.launchReadiness().isReady()) << "the art is marked from the main queue, after launch";
    EXPECT_EQ(delegate.launchReadiness().waiting(),
              (std::set<LaunchReadiness::Part>{LaunchReadiness::Part::chosenCat, LaunchReadiness::Part::bubbleArt}))
        << "the look waits for the catalog's first scan";
    delegate.runAfterLaunchReady([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());

    ASSERT_TRUE(waitUntil([&] { return delegate.launchReadiness().isReady(); }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    delegate.runAfterLaunchReady([&] { ran.push_back(3); });
    // No events run between adding the third action and this check, so the action must have run
    // inside runAfterLaunchReady itself.
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3})) << "added once ready, it runs at once";

    // The deadlines once ready: no splash, no second run of the ready steps.
    delegate.giveUpWaitingForLaunch();
    delegate.checkLaunchSplash();
    EXPECT_FALSE(delegate.launchSplash().wasShown());
    EXPECT_EQ(ran.size(), 3u);
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateLaunchTest, TheLoginItemComesWithTheDelegateAndAnUnconfiguredUpdaterWithLaunch) {
    // Environment variables belong to the whole process, so both are cleared before the delegate
    // is built; a value set outside this test would otherwise configure the updater.
    qunsetenv("SUFeedURL");
    qunsetenv("SUPublicEDKey");
    AppDelegate delegate(environment());
    EXPECT_NE(delegate.loginItems(), nullptr);
    delegate.applicationDidFinishLaunching();
    UpdateController* updates = delegate.updates();
    ASSERT_NE(updates, nullptr);
    EXPECT_EQ(delegate.updates(), updates) << "made once and kept";
    EXPECT_FALSE(updates->hasUpdater());
    EXPECT_TRUE(updates->findChildren<QObject*>().isEmpty()) << "no network object or timer without a feed";
    EXPECT_EQ(updates->diagnosticsValue(), QStringLiteral("off"));
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateLaunchTest, ALaunchReadyWithinASecondShowsNoSplash) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    // splashAfter is in seconds and spin takes milliseconds: one second gives 1000 + 300 = 1300
    // ms. The extra 300 ms lets the splash check come due, since stopping earlier would prove
    // nothing.
    spin(int(LaunchReadiness::splashAfter * 1000) + 300);
    EXPECT_TRUE(delegate.launchReadiness().isReady());
    EXPECT_FALSE(delegate.launchSplash().wasShown());
    EXPECT_TRUE(splashWindows().empty());
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateLaunchTest, ASplashShownWhileNotReadyFloatsCentredWithoutFocusAndGoesWhenLaunchIsReady) {
    AppDelegate delegate(environment());
    // No events may run between the launch and the check below. Once the queued mark is handled
    // the launch is ready, and checkLaunchSplash would show nothing.
    delegate.applicationDidFinishLaunching();
    // The 1 s check while the art's mark is still queued.
    delegate.checkLaunchSplash();
    const auto shown = splashWindows();
    ASSERT_EQ(shown.size(), 1u);
    QWidget* splash = shown.front();
    EXPECT_EQ(splash->width(), 300);
    EXPECT_GT(splash->height(), 88 + 30 + 26);
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(splash->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(splash->windowTitle(), QStringLiteral("Mewtide"));
    EXPECT_NE(QApplication::activeWindow(), splash);
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    // The distance is |dx| + |dy|, so a splash 1 pixel off both ways passes and one off by 2 and 1
    // fails. The slack is needed because integer rectangles with even sides have no exact centre.
    EXPECT_LE((splash->geometry().center() - centre).manhattanLength(), 2);
    bool texted = false;
    for (auto* label : splash->findChildren<QLabel*>()) texted |= label->text() == QStringLiteral("Getting Mewtide ready…");
    EXPECT_TRUE(texted);

    ASSERT_TRUE(waitUntil([&] { return delegate.launchReadiness().isReady(); }));
    EXPECT_TRUE(waitUntil([&] { return splashWindows().empty(); })) << "no cat to wait for: it closes when ready";
    delegate.checkLaunchSplash();
    EXPECT_TRUE(splashWindows().empty()) << "a closed splash never comes back";
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateLaunchTest, LogindsShutdownQuitsCleanlyThroughTheGateAnImpostorsDoesNot) {
    QDBusConnection services = bus->connect();
    QDBusConnection impostor = bus->connect();
    FakeLogind logind;
    ASSERT_TRUE(logind.publishOn(services));
    {
        AppDelegate delegate(environment());
        TerminationGate gate;
        int loopsEnded = 0;
        // Counts instead of leaving an event loop, so the test carries on after the quit and can
        // check that the loop was ended exactly once.
        gate.exitLoop = [&] { ++loopsEnded; };
        gate.connectTo(delegate);
        delegate.applicationDidFinishLaunching();
        ASSERT_TRUE(standard().boolean(UserDefaultsLaunchHealthStore::inProgressKey));
        // Signals are believed from logind's owner only, once the delegate has learnt who that is.
        const auto logindOwner = [&] {
            // Gives an empty string until the name's owner is known, which cannot equal a
            // connection's unique name, so the wait below goes on until the right owner has been
            // learnt.
            for (auto* owner : delegate.sessionEvents()->findChildren<DBusNameOwner*>())
                if (owner->name() == QStringLiteral("org.freedesktop.login1")) return owner->owner();
            return QString();
        };
        ASSERT_TRUE(waitUntil([&] { return logindOwner() == services.baseService(); }, 30000));

        FakeLogind::impersonateShutdown(impostor, true);
        // A signal that is ignored leaves nothing to wait for, so the test gives the forged one
        // 200 ms to arrive before it checks that the gate is still closed.
        spin(200);
        EXPECT_FALSE(gate.hasTerminated()) << "the impostor was believed";
        logind.prepareForShutdown(true);
        ASSERT_TRUE(waitUntil([&] { return gate.hasTerminated(); }, 30000));
        EXPECT_EQ(loopsEnded, 1);
        EXPECT_FALSE(delegate.reminderCoordinator()->isStarted());
        // The same flag was true just after launch. Left set it would mark a launch that never
        // ended properly, so the quit through the gate has to clear it.
        EXPECT_FALSE(standard().boolean(UserDefaultsLaunchHealthStore::inProgressKey)) << "a clean quit";
    }
    // Closed after the inner block, so the delegate and the gate are already gone when their bus
    // peers disappear.
    PrivateBus::close(impostor);
    PrivateBus::close(services);
}

}  // namespace
