/*
 * Launches the whole application object on fake screens, a settable power source and a private
 * bus, and checks how the desktop cat behaves as a part of it. Tests follow one path: store
 * settings if the launch must find them, build a delegate, launch it, drive it through its
 * settings store, its controllers or the fakes, and end with applicationWillTerminate. Settings
 * changes and direct calls are checked at once, while the catalog scan, the readiness of the
 * launch, full-screen changes and bus signals arrive later and are waited for. Several checks read
 * the log, because a step that was not repeated leaves no other trace.
 */
#include "App/AppDelegate.h"

#include "App/AppDelegateSuite.h"
#include "App/ExitBeforeQuit.h"
#include "App/UserNotice.h"
#include "App/FakeDesktopLayers.h"
#include "AppTestSupport.h"
#include "CatPacks/CatAccessibility.h"
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/CatRenderer.h"
#include "CatPacks/LogCapture.h"
#include "Desktop/CatBehaviorEngine.h"
#include "Diagnostics/DiagnosticsExporter.h"
#include "Desktop/CatController.h"
#include "Desktop/DesktopCatPose.h"
#include "Desktop/DisplayManager.h"
#include "Desktop/FullscreenMonitor.h"
#include "Desktop/MotionPreferenceMonitor.h"
#include "Desktop/OverlayPanelController.h"
#include "Desktop/OverlayWindow.h"
#include "Desktop/PowerMonitor.h"
#include "Platform/Sprite/SpriteView.h"
#include "Platform/FakePortalSettings.h"
#include "Platform/UserDefaults.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/SettingsStore.h"
#include "Theme/ThemeEnvironment.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The composition root with a desktop cat on fake window-system layers: two screens side by
// side, the primary without a bottom panel.
class AppDelegateCatTest : public AppDelegateSuite<AppDelegateCatTest> {
protected:
    // Adds the two things the plain environment lacks: the desktop layers, without which no cat is
    // built, and a power source the test can move.
    AppDelegate::Environment catEnvironment() {
        auto env = environment();
        env.desktopLayers = desktop.factory();
        // Ownership goes to the caller and the fixture keeps a borrowed pointer, so power may be
        // used only while the delegate that took the source is alive. A further launch replaces
        // the pointer. The starting reading is copied when the factory runs, so startPower has to
        // be set before the launch.
        env.powerSource = [this]() -> std::unique_ptr<PowerSource> {
            auto source = std::make_unique<SetPowerSource>();
            source->now = startPower;
            power = source.get();
            return source;
        };
        return env;
    }
    // Settings stored before the launch reads them.
    void store(const std::function<void(AppPreferences&)>& change) {
        // Runs a complete launch and quit without a cat, so the change is written by the real
        // settings store and the next delegate finds it in the same place. It must be finished
        // before the delegate under test is built.
        AppDelegate first(environment());
        first.applicationDidFinishLaunching();
        first.settingsStore()->update(change);
        first.applicationWillTerminate();
    }
    // Reads the look from the renderer, not from the settings, so it tells what is worn even while
    // the stored id names something else. It needs a launch with desktop layers, as the overlay
    // controller is null otherwise.
    static QString shownLook(AppDelegate& delegate) {
        return delegate.overlayController()->renderer().activeManifest().id;
    }
    static bool scanned(AppDelegate& delegate) { return delegate.catCatalog()->hasScanned(); }

    FakeDesktop desktop;
    // Null until a delegate built on catEnvironment() has asked for its source.
    SetPowerSource* power = nullptr;
    PowerReading startPower;
};

TEST_F(AppDelegateCatTest, WithoutTheWindowSystemsLayersThereIsNoCatAndTheRestRuns) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(delegate.overlayController(), nullptr);
    EXPECT_EQ(delegate.displayManager(), nullptr);
    EXPECT_EQ(delegate.fullscreenMonitor(), nullptr);
    ASSERT_NE(delegate.reminderCoordinator(), nullptr);
    EXPECT_TRUE(delegate.reminderCoordinator()->isStarted());
    // Nothing is expected of this change except that the observer gets through it with no panel to
    // dress.
    delegate.settingsStore()->update([](AppPreferences& p) { p.selectedCatID = QStringLiteral("calico"); });
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateCatTest, TheCatsWindowStandsOnTheChosenDisplaysFloorAndWearsTheResolvedLook) {
    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.overlayController(), nullptr);
    OverlayPanelController& panel = *delegate.overlayController();
    const double box = panel.boxSize();
    // No size has been stored, so the window takes the default of a fresh AppPreferences.
    EXPECT_DOUBLE_EQ(box, AppPreferences{}.size);
    // On the primary's floor, its bottom edge, towards the left.
    EXPECT_DOUBLE_EQ(panel.frame().minY(), 0);
    EXPECT_GE(panel.frame().minX(), 0);
    // The primary is 1920 wide and starts at 0, so 960 is its middle: the whole box has to lie in
    // the left half.
    EXPECT_LT(panel.frame().maxX(), 960);
    EXPECT_EQ(panel.lastPlacedScreenID, QStringLiteral("screen-DP-1"));
    EXPECT_FALSE(panel.panel().isVisible()) << "the cat's controller shows it, not the root";

    // The stored id names no look: the first look of the preferred order is shown once the
    // catalog has been read.
    ASSERT_TRUE(waitUntil([&] { return shownLook(delegate) == QStringLiteral("orange-tabby"); }));
    EXPECT_TRUE(scanned(delegate));

    // Choosing another look shows it.
    delegate.settingsStore()->update([](AppPreferences& p) { p.selectedCatID = QStringLiteral("calico"); });
    // No wait is needed here: the catalog has been read by now, so the observer applies the new
    // look within the update call.
    EXPECT_EQ(shownLook(delegate), QStringLiteral("calico"));
    delegate.applicationWillTerminate();
    // The panel belongs to the delegate, which is still in scope, so the reference can be read
    // after the quit.
    EXPECT_FALSE(panel.panel().isVisible());
}

TEST_F(AppDelegateCatTest, TheObserverActsOnChangedSettingsOnlyAndAlwaysPushesTheCatsOwn) {
    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    // The first look has to be on before the captures below begin, or its own "Showing look" line
    // would fall into them and fail the test.
    ASSERT_TRUE(waitUntil([&] { return shownLook(delegate) == QStringLiteral("orange-tabby"); }));
    OverlayPanelController& panel = *delegate.overlayController();
    SettingsStore& settings = *delegate.settingsStore();

    // A volume change moves nothing and re-applies no look, but the cat's own settings follow.
    {
        // Three unrelated settings change in one update, so a single pass of the observer must
        // both leave the frame and look alone and hand over the shadow and the appear style.
        LogCapture log;
        const Rect before = panel.frame();
        settings.update([](AppPreferences& p) {
            p.soundVolume = 0.2;
            p.catShadow = false;
            p.appearStyle = AppearStyle::pop;
        });
        EXPECT_EQ(panel.frame(), before);
        EXPECT_FALSE(log.contains(QStringLiteral("Showing look")));
        EXPECT_FALSE(panel.showsShadow());
        EXPECT_EQ(panel.appearStyle, AppearStyle::pop);
    }

    // The preferred display moves the cat, and back to none moves it to the primary again.
    settings.update([](AppPreferences& p) { p.preferredDisplayID = QStringLiteral("screen-DP-2"); });
    EXPECT_EQ(panel.lastPlacedScreenID, QStringLiteral("screen-DP-2"));
    // The second screen begins where the first ends, at 1920, and the cat stands 40 in from that
    // edge, so its left side is at 1960.
    EXPECT_DOUBLE_EQ(panel.frame().minX(), 1920 + 40);
    settings.update([](AppPreferences& p) { p.preferredDisplayID.reset(); });
    EXPECT_EQ(panel.lastPlacedScreenID, QStringLiteral("screen-DP-1"));
    EXPECT_LT(panel.frame().maxX(), 1920);

    // Dock perching and the workspace switch act on a change.
    settings.update([](AppPreferences& p) {
        // Flipped instead of set, so it is a real change whatever the default is. The expected
        // value is then read back from the store.
        p.dockPerchingEnabled = !p.dockPerchingEnabled;
        p.onlyActiveSpace = true;
    });
    EXPECT_EQ(panel.dockPerchingEnabled, settings.preferences().dockPerchingEnabled);
    EXPECT_TRUE(panel.onlyActiveSpace());

    // The same look chosen again is not applied again.
    {
        LogCapture log;
        // The cat on screen wears orange-tabby, so this id differs from the look shown. What holds
        // the observer back is that the setting itself is unchanged.
        settings.update([](AppPreferences& p) { p.selectedCatID = QStringLiteral("cat.dev-placeholder"); });
        EXPECT_FALSE(log.contains(QStringLiteral("Showing look")));
    }
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateCatTest, ALookThatFailsToDrawGivesWayToTheDefaultUntilTheCatalogPublishesAgain) {
    // Stored ahead of the launch, so that calico is the look the first scan resolves and
    // orange-tabby is free to be the one that replaces it.
    store([](AppPreferences& p) { p.selectedCatID = QStringLiteral("calico"); });
    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return shownLook(delegate) == QStringLiteral("calico"); }));

    // The test reports the failure itself, so no pack has to be broken on disk. The delegate
    // remembers the failed id and dresses the cat in the default. As the default still draws, no
    // recovery is raised.
    delegate.catPackFailed(QStringLiteral("calico"));
    EXPECT_EQ(delegate.standInForLookID(), QStringLiteral("calico"));
    EXPECT_EQ(shownLook(delegate), QStringLiteral("orange-tabby"));
    EXPECT_EQ(delegate.recoveriesShown(), 0);

    // A rescan tries the chosen look again.
    delegate.catCatalog()->scan();
    // The scan finishes later. The remembered id being cleared is the sign that its result has
    // been taken up, and only then is the look worth checking.
    ASSERT_TRUE(waitUntil([&] { return !delegate.standInForLookID(); }));
    EXPECT_EQ(shownLook(delegate), QStringLiteral("calico"));

    // The built-in look itself failing raises the recovery once per launch and changes no look.
    delegate.catPackFailed(QStringLiteral("orange-tabby"));
    // The repeat shows that the count belongs to the launch, not to the failure: two reports still
    // give 1.
    delegate.catPackFailed(QStringLiteral("orange-tabby"));
    EXPECT_EQ(delegate.recoveriesShown(), 1);
    // This notice is counted apart from the drawing failure above. Two of each give 1 + 1 = 2, not
    // 1 and not 4.
    delegate.present(UserNotice::bundledLookBroken());
    delegate.present(UserNotice::bundledLookBroken());
    EXPECT_EQ(delegate.recoveriesShown(), 2) << "a look that cannot be loaded is another problem, raised once too";
    // Orange-tabby is itself the look that replaces others, so its failure leaves no id to
    // remember and calico stays on.
    EXPECT_FALSE(delegate.standInForLookID());
    EXPECT_EQ(shownLook(delegate), QStringLiteral("calico"));
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateCatTest, ThePerformanceScenarioTakesFiveValuesInExactCase) {
    struct Case {
        const char* rule;
        // An empty stored value means the key is absent. An empty taken value means the launch
        // runs without a scenario, whether the key was absent or its text was not accepted.
        std::optional<QString> stored;
        std::optional<QString> taken;
    };
    const Case cases[] = {
        {"absent: none", std::nullopt, std::nullopt},
        {"an accepted value", QStringLiteral("away"), QStringLiteral("away")},
        {"the last accepted value", QStringLiteral("calm"), QStringLiteral("calm")},
        {"another letter case is not accepted", QStringLiteral("Hidden"), std::nullopt},
        {"an unknown value", QStringLiteral("turbo"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        FileUserDefaults defaults = standard();
        // The rounds share one defaults domain, so a round without a value removes the key. That
        // keeps each case independent of the one before it.
        if (c.stored)
            defaults.set(AppDelegate::perfScenarioKey, *c.stored);
        else
            defaults.remove(AppDelegate::perfScenarioKey);
        // A new delegate for each case, because the scenario is read in one of the launch steps.
        AppDelegate delegate(environment());
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(delegate.perfScenario(), c.taken);
        delegate.applicationWillTerminate();
    }
}

TEST_F(AppDelegateCatTest, EnergyFollowsThePowerAndTheSaverScenarioCapsTheFrameRate) {
    // Has to be stored before the launch, which reads it once.
    standard().set(AppDelegate::perfScenarioKey, QStringLiteral("saver"));
    {
        LogCapture log;
        AppDelegate delegate(catEnvironment());
        delegate.applicationDidFinishLaunching();
        // The power source still gives its starting reading, so the saver mode and its reason come
        // from the scenario alone. Decision, panel and log line are all checked, as each is a
        // separate place the mode has to reach.
        EXPECT_EQ(delegate.energyDecision().mode, EnergyMode::saver);
        EXPECT_EQ(delegate.energyDecision().reason(), QStringLiteral("Low Power Mode"));
        EXPECT_TRUE(delegate.energySaver());
        EXPECT_EQ(delegate.overlayController()->energyMode, EnergyMode::saver);
        EXPECT_TRUE(log.contains(QStringLiteral("Energy: saver (Low Power Mode)")));
        delegate.applicationWillTerminate();
    }
    // The key outlives the first delegate. Left in place it would hold the second launch in saver
    // mode and hide the effect of the battery readings.
    standard().remove(AppDelegate::perfScenarioKey);

    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(delegate.energyDecision().mode, EnergyMode::full);
    // The text gives the mode, then the power reading, then the settings that take part in the
    // decision. With the starting reading the middle part says there is no battery.
    EXPECT_EQ(delegate.energyDiagnostics(), QStringLiteral("full · no battery · settings: battery on, away on, busy off"));

    // 21 % on battery is still full, 20 % saves; unplugged again it is full.
    power->set({true, 21, false, false});
    EXPECT_EQ(delegate.energyDecision().mode, EnergyMode::full);
    EXPECT_EQ(delegate.overlayController()->energyMode, EnergyMode::full);
    // The limit itself counts as low: 21 stays full and 20 saves. The new reading reaches the
    // decision and the panel within the call, so nothing is waited for.
    power->set({true, 20, false, false});
    EXPECT_EQ(delegate.energyDecision().mode, EnergyMode::saver);
    EXPECT_EQ(delegate.overlayController()->energyMode, EnergyMode::saver);
    EXPECT_EQ(delegate.energyDiagnostics(),
              QStringLiteral("saver (Low battery (20%)) · battery 20%, on battery · settings: battery on, away on, busy off"));
    // Saving on a low battery switched off in the settings: full again.
    delegate.settingsStore()->update([](AppPreferences& p) { p.saveEnergyOnLowBattery = false; });
    // The battery still stands at 20 %, so the settings change by itself must cause a new
    // decision. The diagnostics keep the reading and differ in the mode and in "battery off".
    EXPECT_EQ(delegate.energyDecision().mode, EnergyMode::full);
    EXPECT_EQ(delegate.overlayController()->energyMode, EnergyMode::full);
    EXPECT_FALSE(delegate.energySaver());
    EXPECT_EQ(delegate.energyDiagnostics(),
              QStringLiteral("full · battery 20%, on battery · settings: battery off, away on, busy off"));
    delegate.applicationWillTerminate();
}

// The cat's controller in the root: held until launch is ready, then shown and measured.
class AppDelegateLivingCatTest : public AppDelegateCatTest {
protected:
    // Both conditions are needed, since neither readiness nor a visible panel proves the other. It
    // returns false when the time runs out, so callers assert it before they touch the cat. A true
    // result doesn't say that the entrance has finished.
    static bool shownAfterLaunch(AppDelegate& delegate) {
        return waitUntil([&] {
            return delegate.launchReadiness().isReady() && delegate.catController()->isPanelShown();
        });
    }
};

TEST_F(AppDelegateLivingCatTest, TheCatIsHeldUntilLaunchIsReadyThenShownOnceAndMeasured) {
    // The capture starts before the delegate exists, so no line of the launch is missed.
    LogCapture log;
    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.catController(), nullptr);
    EXPECT_TRUE(delegate.catController()->isLaunchHeld());
    EXPECT_FALSE(delegate.catController()->isPanelShown());
    // Held is a state of its own: the cat is not shown yet, but no reason hides it either, so it
    // may come out as soon as the launch is ready.
    EXPECT_FALSE(delegate.catController()->isHidden());

    ASSERT_TRUE(shownAfterLaunch(delegate));
    EXPECT_FALSE(delegate.catController()->isLaunchHeld());
    EXPECT_EQ(shownLook(delegate), QStringLiteral("orange-tabby")) << "out in its look, never the placeholder";
    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("Cat visible")); }));
    // Counted over the whole log, so a second report after a later show would fail here. The
    // pattern below then fixes the form of that one line, a whole number of milliseconds.
    EXPECT_EQ(log.lines().filter(QStringLiteral("Cat visible")).size(), 1);
    EXPECT_TRUE(log.lines().filter(QRegularExpression(QStringLiteral("^Cat visible \\d+ ms after launch$"))).size() == 1);

    // The pose mirror follows what the panel plays.
    ASSERT_NE(delegate.catPose(), nullptr);
    EXPECT_EQ(delegate.catPose()->state(), delegate.overlayController()->lastState());
    delegate.applicationWillTerminate();
    // The quit has to stop the controller's ticking as well as take the window away, or a later
    // tick could act on a cat that is gone.
    EXPECT_FALSE(delegate.catController()->isTicking());
    EXPECT_FALSE(delegate.overlayController()->panel().isVisible());
}

TEST_F(AppDelegateLivingCatTest, ABreakDoneNowPlaysTheHappyPoseAndLandsInTheHistory) {
    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(shownAfterLaunch(delegate));
    ASSERT_TRUE(delegate.reminderCoordinator()->doNow(ReminderKind::stand));
    // The pose doesn't last, so the panel is polled until it turns happy instead of being read
    // once after a fixed delay.
    EXPECT_TRUE(waitUntil([&] { return delegate.overlayController()->lastState() == CatState::happy; }, 1500))
        << "the stand cue shows the happy cat within 1.5 s";
    EXPECT_EQ(delegate.catPose()->state(), CatState::happy);
    // The same call must also be recorded: the first event of today is the stand break, so the
    // pose and the history come from one action.
    const auto today = delegate.reminderCoordinator()->eventsToday();
    ASSERT_FALSE(today.empty());
    EXPECT_EQ(today.front().kind, ReminderKind::stand);
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateLivingCatTest, TheReportTellsTheCatsPoseWhatHidesItItsScreenAndTheChosenDisplay) {
    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(shownAfterLaunch(delegate));
    // Each call builds a new snapshot with an empty log, so the later one tells the state after
    // the cat was hidden and not the one first read.
    const auto snapshot = [&] { return delegate.diagnosticsSnapshot()(DiagnosticsSnapshot::Log{}); };

    auto shown = snapshot();
    // The report carries the spoken description of the controller's state. The next check rules
    // out the word for a missing state, which an equal pair could otherwise hide.
    EXPECT_EQ(shown.catState, accessibilityDescription(delegate.catController()->state()));
    EXPECT_NE(shown.catState, QStringLiteral("unknown"));
    EXPECT_TRUE(shown.visibilityReasons.isEmpty());
    EXPECT_EQ(shown.catScreenID, QStringLiteral("screen-DP-1"));
    // The displays by the ids the settings and the cat use, the cat's own one chosen.
    ASSERT_EQ(shown.displays.size(), 2u);
    EXPECT_EQ(shown.displays[0].id, QStringLiteral("screen-DP-1"));
    EXPECT_EQ(shown.displays[0].frame, QStringLiteral("(0, 0, 1920, 1080)"));
    EXPECT_TRUE(shown.displays[0].isMain);
    // No preferred display is stored, so the main screen is also the chosen one. The two flags are
    // still separate values, and the second screen has neither.
    EXPECT_TRUE(shown.displays[0].isChosen);
    EXPECT_EQ(shown.displays[1].id, QStringLiteral("screen-DP-2"));
    EXPECT_FALSE(shown.displays[1].isMain);
    EXPECT_FALSE(shown.displays[1].isChosen);

    // The change comes through the full-screen monitor, so it is waited for. The user's own hiding
    // below takes effect at once.
    desktop.fullScreen->setFullScreen(true);
    ASSERT_TRUE(waitUntil([&] { return delegate.catController()->visibility().fullscreenSuppressed; }));
    delegate.catController()->interrupt(CatInterrupts::Hide{});
    // Full screen came first and the user second, yet the report lists the user first: the order
    // of the reasons is fixed and doesn't follow the order of events.
    EXPECT_EQ(snapshot().visibilityReasons, (QStringList{QStringLiteral("user"), QStringLiteral("fullscreen")}));
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateLivingCatTest, FullScreenHidesTheCatOnlyWhileTheSettingAsksAndNothingElseHidesIt) {
    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(shownAfterLaunch(delegate));
    CatController& cat = *delegate.catController();

    desktop.fullScreen->setFullScreen(true);
    ASSERT_TRUE(waitUntil([&] { return delegate.fullscreenMonitor()->isFullscreen(); }));
    // The suppression is what the controller makes of the monitor's state and the setting
    // together. Being hidden is the sum of all reasons, which is why both are checked.
    EXPECT_TRUE(cat.visibility().fullscreenSuppressed);
    EXPECT_TRUE(cat.isHidden());

    // The setting off while the window stays full screen: the cat is back.
    delegate.settingsStore()->update([](AppPreferences& p) { p.hideInFullscreen = false; });
    // The monitor has nothing new to report here, so the settings change itself has to lift the
    // suppression.
    EXPECT_FALSE(cat.isHidden());
    EXPECT_TRUE(cat.isPanelShown());

    // Hidden by the user as well: the setting no longer decides alone.
    delegate.settingsStore()->update([](AppPreferences& p) { p.hideInFullscreen = true; });
    EXPECT_TRUE(cat.isHidden());
    cat.interrupt(CatInterrupts::Hide{});
    delegate.settingsStore()->update([](AppPreferences& p) { p.hideInFullscreen = false; });
    // Switching the setting off clears its own reason and no other. The cat stays hidden as long
    // as one reason is left, here the user's.
    EXPECT_FALSE(cat.visibility().fullscreenSuppressed);
    EXPECT_TRUE(cat.isHidden()) << "still hidden by the user";
    EXPECT_FALSE(cat.isPanelShown());

    // The full-screen window leaves.
    cat.interrupt(CatInterrupts::Show{});
    // Brings the suppression back after the user's reason is gone, so that the window leaving full
    // screen is the one thing that can free the cat below.
    delegate.settingsStore()->update([](AppPreferences& p) { p.hideInFullscreen = true; });
    desktop.fullScreen->setFullScreen(false);
    ASSERT_TRUE(waitUntil([&] { return !delegate.fullscreenMonitor()->isFullscreen(); }));
    EXPECT_FALSE(cat.isHidden());
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateLivingCatTest, ReducedMotionWhileSavingEnergyEndsTheCalmRoutine) {
    standard().set(AppDelegate::perfScenarioKey, QStringLiteral("saver"));
    // The portal speaks on its own connection to the private bus, so its changes reach the
    // delegate as signals through the event loop, and each is waited for.
    QDBusConnection services = bus->connect();
    FakePortalSettings portal;
    ASSERT_TRUE(portal.publishOn(services));
    LogCapture log;
    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    CatBehaviorEngine& engine = *delegate.catEngine();
    OverlayPanelController& panel = *delegate.overlayController();
    // Counts the monitor's own log lines. This tells a signal that was heard from a change that
    // reached the cat by way of the settings.
    const auto optionChanges = [&] {
        return log.linesIn(QStringLiteral("Whiskerly.motion")).count(QStringLiteral("Accessibility display options changed"));
    };

    // Saving alone: reduced, with the calm routine; the fades stay for asked-for reduced motion.
    EXPECT_TRUE(delegate.energySaver());
    // Saving and a request for less motion end at the same level. What sets them apart is the calm
    // routine, which runs for saving alone, and userReduceMotion, which is true for a request
    // alone.
    EXPECT_EQ(engine.motionLevel(), MotionLevel::reduced);
    EXPECT_TRUE(engine.calmRoutine());
    EXPECT_TRUE(panel.reduceMotion());
    EXPECT_FALSE(panel.userReduceMotion);

    // The system asks for reduced motion: the plain reduced level, no calm routine.
    portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"), uint(1));
    ASSERT_TRUE(waitUntil([&] { return !engine.calmRoutine(); }));
    EXPECT_EQ(engine.motionLevel(), MotionLevel::reduced);
    EXPECT_TRUE(panel.userReduceMotion);
    EXPECT_EQ(optionChanges(), 1) << "the monitor heard the desktop";

    // The system lets go; the app's own switch does the same.
    portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"), uint(0));
    ASSERT_TRUE(waitUntil([&] { return engine.calmRoutine(); }));
    EXPECT_EQ(optionChanges(), 2);
    delegate.settingsStore()->update([](AppPreferences& p) { p.reduceMotion = true; });
    // The app's switch acts within the update call, and without a word from the portal, so the
    // count of heard signals stays at 2.
    EXPECT_FALSE(engine.calmRoutine());
    EXPECT_TRUE(panel.userReduceMotion);
    delegate.applicationWillTerminate();

    // After the quit the monitor no longer listens, though the desktop still speaks.
    EXPECT_FALSE(delegate.motionMonitor()->isObserving());
    delegate.settingsStore()->update([](AppPreferences& p) { p.reduceMotion = false; });
    portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"), uint(1));
    // The theme still follows the desktop after the quit, so its value turning true proves that
    // the signal was delivered. Without this wait the count below could be right merely because
    // the signal had not arrived yet.
    ASSERT_TRUE(waitUntil([&] { return ThemeEnvironment::value(nullptr, ThemeEnvironment::reduceMotion).toBool(); }));
    EXPECT_EQ(optionChanges(), 2);
    // This value holds for the whole application and would otherwise carry over into the tests
    // that follow.
    ThemeEnvironment::setForApplication(ThemeEnvironment::reduceMotion, false);
    PrivateBus::close(services);
}

TEST_F(AppDelegateLivingCatTest, ReducedMotionStoredBeforeTheLaunchHoldsFromTheFirstStep) {
    store([](AppPreferences& p) { p.reduceMotion = true; });
    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.catEngine(), nullptr);
    // Read straight after the launch, with no wait and no update: the stored value must be passed
    // on by the launch itself, as the observer has seen no change.
    EXPECT_EQ(delegate.catEngine()->motionLevel(), MotionLevel::reduced);
    EXPECT_FALSE(delegate.catEngine()->calmRoutine());
    EXPECT_TRUE(delegate.overlayController()->userReduceMotion) << "no settings change needed first";
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateLivingCatTest, TheHiddenScenarioAndSafeModeStartTheCatHiddenWithoutALaunchTime) {
    struct Case {
        const char* rule;
        bool scenarioHidden;
        bool safeMode;
    };
    const Case cases[] = {
        {"\"perf.scenario\" hidden", true, false},
        {"safe mode after two failed starts", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        FileUserDefaults defaults = standard();
        if (c.scenarioHidden)
            defaults.set(AppDelegate::perfScenarioKey, QStringLiteral("hidden"));
        else
            defaults.remove(AppDelegate::perfScenarioKey);
        // Both keys are written in each round, so the earlier case leaves nothing behind. A start
        // still marked as in progress counts as a failed one: with the 1 already stored that makes
        // 2, and this launch goes into safe mode.
        defaults.set(UserDefaultsLaunchHealthStore::inProgressKey, c.safeMode);
        defaults.set(UserDefaultsLaunchHealthStore::failedStartsKey, qint64(c.safeMode ? 1 : 0));
        LogCapture log;
        AppDelegate delegate(catEnvironment());
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(delegate.launchStatus().safeMode, c.safeMode);
        ASSERT_TRUE(waitUntil([&] { return delegate.launchReadiness().isReady(); })) << "readiness goes on";
        EXPECT_TRUE(delegate.catController()->isHidden());
        // Both cases hide the cat, but for different reasons: only the second may set the
        // safe-mode flag.
        EXPECT_EQ(delegate.catController()->visibility().safeModeHidden, c.safeMode);
        EXPECT_FALSE(delegate.catController()->isPanelShown());
        EXPECT_TRUE(delegate.reminderCoordinator()->isStarted()) << "reminders start as usual";

        // Shown later, the cat reports no launch time.
        if (c.safeMode) delegate.catController()->setSafeModeHidden(false);
        delegate.catController()->interrupt(CatInterrupts::Show{});
        ASSERT_TRUE(waitUntil([&] { return delegate.catController()->isPanelShown(); }));
        // A line that must not come can't be waited for, so the event loop runs on for a while
        // after the panel is shown and gives a late report time to appear.
        spin(300);
        EXPECT_FALSE(log.contains(QStringLiteral("Cat visible")));
        delegate.applicationWillTerminate();
    }
}

TEST_F(AppDelegateLivingCatTest, TheLaunchRunsItsStepsInOrderWithTheCatBeforeTheReminders) {
    // The full sequence with a cat, compared entry by entry. A launch step that is added, renamed
    // or moved has to be changed here too.
    const QStringList withCat{
        "main menu", "crash collector", "bubble stage", "performance scenario", "launch health", "settings", "updates", "look services",
        "look catalog", "settings self-check", "chosen look check",
        "appearance and clock format", "bubble art", "session events and monitors", "surfaces", "overlay panel",
        "displays", "behaviour and cat controller", "overlay callbacks", "look list and chosen look", "sound level",
        "settings observer", "first-draw hooks", "start the cat", "motion preference and energy monitors",
        "speech bubbles", "notifications", "reminder history", "reminder coordinator", "focus", "break statistics", "lines",
        "dashboard", "screen lock", "start the reminders", "sad moments", "visibility hook", "power events for the log",
        "full-screen apps", "status item", "daily wrap-up", "suggestions", "bubble gate"};
    // The steps that go when there is no cat. They are taken out by exact text, so each name has
    // to match its entry above or it would stay in the expected list.
    const QStringList catSteps{"surfaces", "overlay panel", "displays", "behaviour and cat controller",
                               "overlay callbacks", "first-draw hooks", "start the cat", "visibility hook"};
    // Picks the step names out of the log in the order they were written. The prefix "Launch step:
    // " is 13 characters long, so mid(13) leaves the bare name.
    const auto stepsOf = [](const LogCapture& log) {
        QStringList steps;
        for (const QString& line : log.lines())
            if (line.startsWith(QStringLiteral("Launch step: "))) steps << line.mid(13);
        return steps;
    };
    {
        // The inner scope ends this capture and its delegate before the second launch, so the two
        // step lists can't mix.
        LogCapture log;
        AppDelegate delegate(catEnvironment());
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(stepsOf(log), withCat);
        ASSERT_NE(delegate.motionMonitor(), nullptr);
        EXPECT_TRUE(delegate.motionMonitor()->isObserving());
        delegate.applicationWillTerminate();
        EXPECT_FALSE(delegate.motionMonitor()->isObserving()) << "stopped at quit";
    }
    LogCapture log;
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    QStringList withoutCat = withCat;
    for (const QString& step : catSteps) withoutCat.removeAll(step);
    EXPECT_EQ(stepsOf(log), withoutCat) << "without a desktop cat its steps are skipped, the rest keep their order";
    EXPECT_TRUE(delegate.motionMonitor()->isObserving()) << "the bubbles' art follows Reduce Motion without a cat";
    delegate.applicationWillTerminate();
    EXPECT_FALSE(delegate.motionMonitor()->isObserving());
}

TEST_F(AppDelegateLivingCatTest, AQuitWaitsForTheExitOnlyWhileTheCatIsOut) {
    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(shownAfterLaunch(delegate));
    // A shown panel is not enough for this test: the quit has an exit to wait for once the overlay
    // itself reports that it is showing.
    ASSERT_TRUE(waitUntil([&] { return delegate.overlayController()->isShowing(); }));
    int terminated = 0;
    // The answer "later" promises that the callback will be called, so the count stays open until
    // the exit ends or the deadline passes.
    EXPECT_EQ(delegate.applicationShouldTerminate([&] { ++terminated; }), TerminateReply::later);
    EXPECT_FALSE(delegate.catController()->isTicking()) << "no new action during the exit";
    EXPECT_EQ(delegate.applicationShouldTerminate([] {}), TerminateReply::now) << "a second request ends at once";
    ASSERT_TRUE(waitUntil([&] { return terminated > 0; }, 2500)) << "the exit's end or the deadline answers";
    // Runs 100 ms past the full deadline, converted from seconds, so that if the exit's end
    // answered first, the deadline has passed too and had its chance to answer a second time.
    spin(int(ExitBeforeQuit::deadline * 1000) + 100);
    EXPECT_EQ(terminated, 1) << "answered once";
    delegate.applicationWillTerminate();

    // Hidden, the cat needs no exit.
    AppDelegate hidden(catEnvironment());
    hidden.applicationDidFinishLaunching();
    ASSERT_TRUE(shownAfterLaunch(hidden));
    hidden.catController()->interrupt(CatInterrupts::Hide{});
    // Hiding takes a moment, and until the panel is gone the cat would still count as out.
    ASSERT_TRUE(waitUntil([&] { return !hidden.catController()->isPanelShown(); }));
    EXPECT_EQ(hidden.applicationShouldTerminate([] {}), TerminateReply::now);
    hidden.applicationWillTerminate();
}

TEST_F(AppDelegateLivingCatTest, ALockedScreenStillsTheCatWithoutTouchingItsFrameRate) {
    LogCapture log;
    AppDelegate delegate(catEnvironment());
    delegate.applicationDidFinishLaunching();
    // The hook must have been set by the launch. The test then calls it directly, so no real
    // session has to be locked.
    ASSERT_TRUE(delegate.reminderCoordinator()->onScreenLockChanged);
    delegate.reminderCoordinator()->onScreenLockChanged(true);
    EXPECT_TRUE(log.contains(QStringLiteral("Screen lock state: locked")));
    EXPECT_TRUE(delegate.catController()->isScreenLocked());
    EXPECT_EQ(delegate.energyDecision().mode, EnergyMode::still);
    EXPECT_EQ(delegate.energyDecision().reason(), QStringLiteral("Screen locked"));
    EXPECT_TRUE(log.contains(QStringLiteral("Energy: still (Screen locked)")));
    // The lock is told to the controller, which stills the cat, while the panel keeps its full
    // mode. The decision and the panel's mode therefore differ here on purpose, unlike in the
    // battery test.
    EXPECT_EQ(delegate.overlayController()->energyMode, EnergyMode::full);

    delegate.reminderCoordinator()->onScreenLockChanged(false);
    EXPECT_TRUE(log.contains(QStringLiteral("Screen lock state: unlocked")));
    EXPECT_FALSE(delegate.catController()->isScreenLocked());
    // Unlocking makes a new decision from the other inputs, and with the starting power reading
    // and no scenario that is full again.
    EXPECT_EQ(delegate.energyDecision().mode, EnergyMode::full);
    delegate.applicationWillTerminate();
}

}  // namespace
