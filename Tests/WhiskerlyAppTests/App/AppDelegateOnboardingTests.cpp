/*
 * Checks when the welcome appears, what it stores and how it comes back later. The stored
 * preferences are read at launch, but the first window opens only once the readiness gate does, so
 * the tests write the preferences first, launch, check that nothing shows, and then wait for the
 * gate. Finishing the welcome is what marks it completed; closing it half-way leaves it due. The
 * later replays go through the same controller and window, and they differ from a first run in
 * making no sound.
 */
#include "App/AppDelegate.h"

#include "App/AppDelegateSuite.h"
#include "AppTestSupport.h"
#include "CatPacks/LogCapture.h"
#include "MainWindow/MainWindowController.h"
#include "MainWindow/MainWindowView.h"
#include "Onboarding/OnboardingView.h"
#include "Onboarding/OnboardingWindowController.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/SettingsStore.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Prepares stored preferences for a launch and asks which of the two possible first windows is on
// screen.
class AppDelegateOnboardingTest : public AppDelegateSuite<AppDelegateOnboardingTest> {
protected:
    // Writes through a repository on the same defaults the launch reads, so it has to be called
    // before the delegate is launched. The update changes these two fields and leaves the other
    // preferences as it found them.
    void store(bool welcomeCompleted, bool showMenuBarIcon) const {
        FileUserDefaults defaults = standard();
        UserDefaultsPreferencesRepository repository(defaults);
        repository.update([&](AppPreferences& p) {
            p.welcomeCompleted = welcomeCompleted;
            p.showMenuBarIcon = showMenuBarIcon;
        });
    }
    // False both when no controller has been made and when its window is hidden, as the tests care
    // about what the user sees.
    static bool welcomeShown(const AppDelegate& delegate) {
        return delegate.onboardingWindowController() && delegate.onboardingWindowController()->window()->isVisible();
    }
    static bool mainShown(const AppDelegate& delegate) {
        return delegate.mainWindowController() && delegate.mainWindowController()->window()->isVisible();
    }
};

TEST_F(AppDelegateOnboardingTest, TheFirstWindowWaitsForTheReadinessGateAndFollowsTheStoredChoice) {
    // The columns hold the two stored flags followed by the two expected windows. An unfinished
    // welcome wins over the missing tray icon: with both flags false the welcome opens and the
    // main window stays closed.
    struct Case {
        const char* rule;
        bool completed;
        bool icon;
        bool welcome;
        bool main;
    };
    const Case cases[] = {
        {"a first run opens the welcome", false, true, true, false},
        {"a first run with the tray icon off opens only the welcome", false, false, true, false},
        {"a finished welcome with the icon opens nothing", true, true, false, false},
        {"a finished welcome without the icon opens the main window", true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        store(c.completed, c.icon);
        AppDelegate delegate(environment());
        delegate.applicationDidFinishLaunching();
        ASSERT_FALSE(delegate.launchReadiness().isReady()) << "the art is marked after launch";
        EXPECT_FALSE(welcomeShown(delegate)) << "before the gate";
        EXPECT_FALSE(mainShown(delegate));
        ASSERT_TRUE(waitUntil([&] { return delegate.launchReadiness().isReady(); }));
        // Checked straight after the gate opens, with no further wait, so the first window has to
        // be opened as part of the launch becoming ready.
        EXPECT_EQ(welcomeShown(delegate), c.welcome);
        EXPECT_EQ(mainShown(delegate), c.main);
        delegate.applicationWillTerminate();
        // Either controller may be missing, depending on the row. Closing what was opened keeps
        // one row's window from standing in the way of the next.
        if (delegate.onboardingWindowController()) delegate.onboardingWindowController()->window()->close();
        if (delegate.mainWindowController()) delegate.mainWindowController()->window()->close();
    }
}

TEST_F(AppDelegateOnboardingTest, TheFlagsAreTakenAtLaunchNotWhenTheGateOpens) {
    store(false, true);
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    ASSERT_FALSE(delegate.launchReadiness().isReady());
    // Changes the setting in the gap between launch and gate. If the flag were read again when the
    // gate opens, the welcome would count as finished and the check below would fail.
    delegate.settingsStore()->update([](AppPreferences& p) { p.welcomeCompleted = true; });
    ASSERT_TRUE(waitUntil([&] { return delegate.launchReadiness().isReady(); }));
    EXPECT_TRUE(welcomeShown(delegate));
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateOnboardingTest, FinishingWritesTheSettingsClosingKeepsTheWelcomeDueAndAReplayReusesTheWindow) {
    // Starts from no stored settings, which is the state that makes the welcome due.
    forgetSettings();
    LogCapture log;
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return welcomeShown(delegate); }));
    EXPECT_TRUE(log.contains(QStringLiteral("Onboarding shown")));
    OnboardingWindowController* controller = delegate.onboardingWindowController();
    QWidget* window = controller->window();
    // Moves past the first page before closing, so the replay further down can show that it starts
    // again at the first page and does not resume here.
    controller->view()->setStep(OnboardingStep::cat);
    window->close();
    EXPECT_FALSE(delegate.settingsStore()->preferences().welcomeCompleted) << "closed half-way";

    // The General page's welcome tour.
    delegate.showMainWindow(AppPage::settings);
    ASSERT_NE(delegate.appSettings(), nullptr);
    // The callback is tested before it is called, because calling an empty std::function throws.
    ASSERT_TRUE(delegate.appSettings()->onShowWelcome);
    delegate.appSettings()->onShowWelcome();
    EXPECT_EQ(delegate.onboardingWindowController(), controller);
    EXPECT_EQ(controller->window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(controller->view()->step(), OnboardingStep::welcome);
    controller->view()->setStep(OnboardingStep::done);
    // The flag is written by finish and not by reaching the last step, which is why the step alone
    // is followed by this call.
    controller->view()->finish();
    EXPECT_TRUE(delegate.settingsStore()->preferences().welcomeCompleted);
    EXPECT_FALSE(window->isVisible());
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateOnboardingTest, AFirstRunGreetsWithTheLongMeowAndAReplayIsSilent) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return delegate.launchReadiness().isReady(); }));
    ASSERT_NE(delegate.sounds(), nullptr);
    // Gives sounds left from the launch time to end. The checks below ask only whether something
    // loads or plays, so an older sound would be taken for the replay's.
    spin(200);
    ASSERT_FALSE(delegate.sounds()->isLoading() || delegate.sounds()->playing() > 0) << "quiet before";
    delegate.showOnboarding(false);
    EXPECT_TRUE(welcomeShown(delegate));
    EXPECT_FALSE(delegate.sounds()->isLoading() || delegate.sounds()->playing() > 0) << "a replay plays nothing";
    // Closed in between, so that the second call opens the welcome anew and the argument is the
    // one difference between the two calls.
    delegate.onboardingWindowController()->window()->close();
    delegate.showOnboarding(true);
    EXPECT_TRUE(delegate.sounds()->isLoading() || delegate.sounds()->playing() > 0) << "the first run's meow";
    delegate.applicationWillTerminate();
}

}  // namespace
