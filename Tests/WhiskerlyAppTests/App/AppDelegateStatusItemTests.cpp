/*
 * Launches AppDelegate with a fake tray item and checks when the item is visible, what its panel
 * offers and which changes reach it. trayEnvironment() hands over a factory that notes a plain
 * pointer to the fake, so `item` is null until a delegate asks for a tray item. Time comes from
 * the fixture's wall clock: a test advances it and then sends the coordinator a tick. Tests that
 * need stored settings first run a whole launch and quit through storeBeforeLaunch(), then build
 * the delegate under test on the same folders.
 */
#include "App/AppDelegate.h"

#include "AppTestSupport.h"
#include "App/AppDelegateSuite.h"
#include "App/FakeDesktopLayers.h"
#include "Desktop/CatController.h"
#include "MainWindow/DashboardModel.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/SettingsStore.h"
#include "StatusItem/FakeStatusItem.h"
#include "StatusItem/StatusPanelViewModel.h"
#include "StatusItem/StatusPopoverController.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The composition root with a desktop cat on fake layers, a tray item of the test's and a wall
// clock the test moves: a Wednesday at 10:00, inside the standard working hours.
class AppDelegateStatusItemTest : public AppDelegateSuite<AppDelegateStatusItemTest> {
protected:
    AppDelegate::Environment trayEnvironment() {
        auto env = environment();
        env.desktopLayers = desktop.factory();
        env.wallClock = &wall;
        env.statusItem = [this]() -> std::unique_ptr<StatusItem> {
            auto fake = std::make_unique<FakeStatusItem>();
            // Noted before the return, which moves the fake to the caller. The pointer does not
            // own it and must not be used once the owner is gone.
            item = fake.get();
            return fake;
        };
        return env;
    }
    // The quit at the end matters: without it this launch would count as a failed start for the
    // next one. It uses environment(), which has no tray factory, so `item` is still null when the
    // delegate under test launches.
    void storeBeforeLaunch(const std::function<void(AppPreferences&)>& change) {
        AppDelegate first(environment());
        first.applicationDidFinishLaunching();
        first.settingsStore()->update(change);
        first.applicationWillTerminate();
    }
    // Lets the first reminder (water, after 30 minutes) come due.
    static void runToFirstReminder(AppDelegate& delegate, FixedClock& wall) {
        // 31 * 60 = 1860 seconds, one minute past the 30 the water reminder needs. The clock moves
        // first, because the tick makes the scheduler look at the time as it is then.
        wall.advance(31 * 60);
        delegate.reminderCoordinator()->enqueue(SchedulerEvent::tick());
    }

    // The 31 minutes of runToFirstReminder() lead to 10:31, still inside working hours. Delegates
    // get a pointer to this clock, so it belongs to the fixture, which outlives them.
    FixedClock wall{Calendar::current().date(QDate(2026, 12, 16), 10, 0)};
    FakeDesktop desktop;
    FakeStatusItem* item = nullptr;
};

TEST_F(AppDelegateStatusItemTest, TheItemShowsForTheSettingAMenuOnlyReminderOrSafeMode) {
    storeBeforeLaunch([](AppPreferences& p) { p.showMenuBarIcon = false; });
    AppDelegate delegate(trayEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.statusPopover(), nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->visible) << "icon off, no reminder, no safe mode";

    // A reminder that waits only in the tray shows the item; answering it hides it again.
    delegate.catController()->interrupt(CatInterrupts::Hide{});
    delegate.dashboard()->start();
    // Starts empty and keeps the first signal only, so later changes of the reminder cannot
    // overwrite what the dashboard saw first.
    std::optional<bool> badgedWhenTheDashboardHeard;
    QObject::connect(delegate.dashboard(), &DashboardModel::activeReminderChanged, [&] {
        if (!badgedWhenTheDashboardHeard) badgedWhenTheDashboardHeard = delegate.statusPopover()->iconLook().state.badged;
    });
    runToFirstReminder(delegate, wall);
    ReminderCoordinator& coordinator = *delegate.reminderCoordinator();
    // The cat was hidden above, so there is no cat to hang a bubble from and the reminder stays in
    // the tray.
    ASSERT_TRUE(coordinator.isPresentedMenuOnly());
    EXPECT_TRUE(item->visible);
    EXPECT_TRUE(delegate.statusPopover()->iconLook().state.badged) << "the change hook redrew the icon";
    EXPECT_EQ(delegate.dashboard()->activeReminder(), ReminderKind::water) << "the earlier hook still ran";
    // An empty optional does not equal false, so this also fails if the dashboard never heard of
    // the reminder.
    EXPECT_EQ(badgedWhenTheDashboardHeard, false) << "and ran before the tray's";
    // perform() wants the id of the occurrence being answered. The scheduler made it, so it is
    // read from a snapshot at the coordinator's own time.
    const auto id = coordinator.scheduler().snapshot(coordinator.clock().now()).active->id;
    coordinator.perform(ReminderUserAction::done, id, ReminderEventSource::menu);
    EXPECT_FALSE(item->visible);
    delegate.dashboard()->stop();

    // The setting alone.
    delegate.settingsStore()->update([](AppPreferences& p) { p.showMenuBarIcon = true; });
    EXPECT_TRUE(item->visible);
    delegate.settingsStore()->update([](AppPreferences& p) { p.showMenuBarIcon = false; });
    EXPECT_FALSE(item->visible);
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateStatusItemTest, SafeModeKeepsTheItemAndLeavingItFromThePanelHidesItAgain) {
    storeBeforeLaunch([](AppPreferences& p) { p.showMenuBarIcon = false; });
    AppDelegate delegate(trayEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(item, nullptr);
    // Set by hand on the cat controller, which spares the test the failed starts that lead to safe
    // mode.
    delegate.catController()->setSafeModeHidden(true);
    EXPECT_TRUE(item->visible) << "the cat's visibility hook re-applies the rule";
    StatusPopoverController& tray = *delegate.statusPopover();
    // Brings the panel's content up to date with safe mode before it is read.
    tray.refresh();
    StatusPanelViewModel& panel = tray.panelModel();
    EXPECT_EQ(panel.content().visibilityAction, StatusVisibilityAction::leaveSafeMode);
    EXPECT_EQ(panel.content().visibilityTitle, QStringLiteral("Show Cat"));
    // Carries out the leaveSafeMode offered above. With the icon setting off and no reminder
    // waiting, nothing is left to keep the item visible.
    panel.visibilityAction();
    EXPECT_FALSE(delegate.catController()->visibility().safeModeHidden);
    EXPECT_FALSE(item->visible);
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateStatusItemTest, TheDefaultBuildOffersNoUpdateCheckAndQuitGoesThroughTheApplication) {
    AppDelegate delegate(trayEnvironment());
    QStringList quits;
    // Records the request instead of ending the test process. It is in place before launch, when
    // the panel's callbacks get wired.
    delegate.requestTermination = [&](const QString& why) { quits << why; };
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.statusPopover(), nullptr);
    EXPECT_TRUE(item->visible) << "the icon setting is on by default";
    StatusPanelViewModel& panel = delegate.statusPopover()->panelModel();
    // An empty callback is how the panel is told that there is no update check.
    EXPECT_FALSE(panel.onCheckForUpdates);
    panel.onQuit();
    EXPECT_EQ(quits.size(), 1);
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateStatusItemTest, EveryEnergyDecisionReachesThePanel) {
    AppDelegate delegate(trayEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.statusPopover(), nullptr);
    delegate.catController()->setScreenLocked(true);
    delegate.applyEnergy();
    // The cause and the line are separate: a locked screen sets a cause although no text is shown
    // for it.
    EXPECT_TRUE(delegate.statusPopover()->panelModel().energyCause().has_value());
    EXPECT_EQ(delegate.statusPopover()->panelModel().energyLine(), std::nullopt) << "a locked screen has no line";
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateStatusItemTest, WithoutACatThereIsNoTrayItem) {
    auto env = trayEnvironment();
    env.desktopLayers = nullptr;
    AppDelegate delegate(env);
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(delegate.statusPopover(), nullptr);
    // Still null, so the factory was not even called: the tray is left out before an item is made.
    EXPECT_EQ(item, nullptr);
    delegate.updateStatusItemVisibility();  // nothing to do, and nothing breaks
    delegate.applicationWillTerminate();
}

}  // namespace
