/*
 * Follows a request from the intents service, or straight from performSiriAction(), through the
 * delegate to the reminders, the focus timer or the cat, and back as a done flag and a reply text.
 * The service and the wall clock belong to the fixture and are handed to the delegate by pointer;
 * launching connects the delegate to the service. A request can be refused from the state alone,
 * with a reason, or be tried and then judged by its effect, so the tests check the reply together
 * with what did or did not change.
 */
#include "App/AppDelegate.h"

#include "App/AppDelegateSuite.h"
#include "App/FakeDesktopLayers.h"
#include "AppTestSupport.h"
#include "Desktop/CatController.h"
#include "Desktop/FullscreenMonitor.h"
#include "Focus/FocusController.h"
#include "Focus/JSONFileFocusHistoryStore.h"
#include "Intents/IntentsService.h"
#include "Reminders/ReminderCoordinator.h"
#include "Reminders/SchedulerEvent.h"
#include "Settings/SettingsStore.h"

#include <QUuid>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

namespace A = SiriActions;

// The composition root answering requests through an intents service of the test's, on a wall
// clock the test moves: a Wednesday at 10:00, inside the standard working hours.
class AppDelegateIntentsTest : public AppDelegateSuite<AppDelegateIntentsTest> {
protected:
    // The environment carries pointers to fixture members, which outlive a delegate local to a
    // test body. Without a cat, desktopLayers stays as the suite set it, and the launch then
    // creates no cat controller.
    AppDelegate::Environment intentsEnvironment(bool withCat) {
        auto env = environment();
        env.intents = &service;
        env.wallClock = &wall;
        if (withCat) env.desktopLayers = desktop.factory();
        return env;
    }
    // What the service answers for `method`, as a caller on the bus would get it.
    static std::pair<bool, QString> ask(const std::function<bool(QString&)>& method) {
        QString reply;
        // The method fills the reply through its reference, so it runs before the pair takes its
        // copy of the text.
        const bool done = method(reply);
        return {done, reply};
    }
    // Takes the snapshot at the time of the coordinator's own clock, the one its pauses are
    // measured on. An empty result means the reminders are not paused.
    static std::optional<Date> pausedUntil(AppDelegate& delegate) {
        const ReminderCoordinator& coordinator = *delegate.reminderCoordinator();
        return coordinator.scheduler().snapshot(coordinator.clock().now()).pausedUntil;
    }

    IntentsService service;
    FixedClock wall{Calendar::current().date(QDate(2026, 12, 16), 10, 0)};
    FakeDesktop desktop;
};

TEST_F(AppDelegateIntentsTest, ALaunchWithoutACatAnswersAndShowAndHideSayTheyDidNothing) {
    AppDelegate delegate(intentsEnvironment(false));
    // Asked before the launch on purpose: the service exists already, but has no delegate to
    // answer for it yet.
    EXPECT_EQ(ask([&](QString& r) { return service.HowsMyDay(r); }),
              std::make_pair(false, QStringLiteral("Mewtide isn't ready yet. Try again in a moment.")));
    delegate.applicationDidFinishLaunching();
    ASSERT_EQ(delegate.catController(), nullptr);
    ASSERT_TRUE(service.isInstalled());

    const auto state = delegate.siriState();
    ASSERT_TRUE(state.has_value()) << "no cat is needed for a state";
    EXPECT_FALSE(state->catHidden);
    const AppPreferences preferences = delegate.settingsStore()->preferences();
    for (const ReminderKind kind : ReminderKinds::allCases) {
        EXPECT_TRUE(state->enabledKinds.contains(kind));
        // The goals must come from the stored preferences, so they are compared with those and not
        // with fixed numbers.
        EXPECT_EQ(state->goals.at(kind), preferences.reminders[kind].dailyGoal);
    }

    // Before, hiding answered "Your cat is taking a break." with no cat to hide.
    const QString later = QStringLiteral("Mewtide couldn't do that right now. Try again in a moment.");
    EXPECT_FALSE(delegate.performSiriAction(A::HideCat{}));
    // The state does not say the cat is hidden, so hiding is not refused up front. It is tried,
    // has no effect without a cat, and gets the general failure text.
    EXPECT_EQ(ask([&](QString& r) { return service.HideCat(r); }), std::make_pair(false, later));
    EXPECT_EQ(ask([&](QString& r) { return service.ShowCat(r); }),
              std::make_pair(false, QStringLiteral("Your cat is already here.")))
        << "a cat that is not hidden by the user is refused before anything is tried";
    // The day report needs no cat. Nothing has been done yet, so the counts are 0 and the goals
    // fill the places in the order stand, stretch, water.
    EXPECT_EQ(ask([&](QString& r) { return service.HowsMyDay(r); }),
              std::make_pair(true, QStringLiteral("0 focus sessions. Stand 0 of %1, Stretch 0 of %2, Water 0 of %3.")
                                       .arg(preferences.reminders[ReminderKind::stand].dailyGoal)
                                       .arg(preferences.reminders[ReminderKind::stretch].dailyGoal)
                                       .arg(preferences.reminders[ReminderKind::water].dailyGoal)));
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateIntentsTest, EachActionAnswersTheEffectSeenAfterwards) {
    AppDelegate delegate(intentsEnvironment(false));
    delegate.applicationDidFinishLaunching();
    FocusController& focus = *delegate.focusController();
    // Three hours is the length used when a pause request names none, and the fixed clock format
    // keeps the expected end text independent of the default setting.
    delegate.settingsStore()->update([](AppPreferences& p) {
        p.pauseHours = 3;
        p.clockFormat = ClockFormat::twentyFourHour;
    });

    EXPECT_TRUE(delegate.performSiriAction(A::StartFocus{}));
    EXPECT_EQ(focus.phase(), FocusPhase::focus);
    // Compared with the controller's own remaining time first, then with the full configured
    // length, which holds because the focus has just begun.
    EXPECT_EQ(delegate.siriState()->focusMinutesLeft, SiriState::minutesLeft(focus.remaining()));
    EXPECT_EQ(delegate.siriState()->focusMinutesLeft, focus.configuration().focusMinutes) << "just started";
    EXPECT_TRUE(delegate.performSiriAction(A::StopFocus{}));
    EXPECT_EQ(focus.phase(), FocusPhase::idle);

    // The timer switched off: start changes nothing, so it is not reported as done.
    delegate.settingsStore()->update([](AppPreferences& p) { p.focus.enabled = false; });
    EXPECT_FALSE(delegate.performSiriAction(A::StartFocus{}));
    EXPECT_EQ(focus.phase(), FocusPhase::idle);
    // The direct action above reports no more than false; through the service the same refusal
    // carries its reason, taken from the state.
    EXPECT_EQ(ask([&](QString& r) { return service.StartFocus(r); }),
              std::make_pair(false, QStringLiteral("The Pomodoro timer is off. Turn it on on Mewtide's Focus page.")));

    // The chosen length, a given one, and the end in the stored clock format.
    EXPECT_TRUE(delegate.performSiriAction(A::PauseReminders{}));
    // The test's clock stands still unless moved, so the end can be compared exactly: 10:00 plus 3
    // * 3600 seconds is 13:00.
    EXPECT_EQ(pausedUntil(delegate), wall.now() + 3 * 3600.0);
    EXPECT_TRUE(delegate.performSiriAction(A::ResumeReminders{}));
    EXPECT_EQ(pausedUntil(delegate), std::nullopt);
    // Eight hours from 10:00 is 18:00. The reply must use the length given in the request and not
    // the 3 hours from the settings.
    const Date end = wall.now() + 8 * 3600.0;
    const QString endText = timeText(ClockFormat::twentyFourHour, end, false, QLocale(), Calendar::current().timeZone());
    EXPECT_EQ(ask([&](QString& r) { return service.PauseReminders(8, r); }),
              std::make_pair(true, QStringLiteral("Reminders paused until %1.").arg(endText)));
    EXPECT_EQ(pausedUntil(delegate), end);
    // One hour would end at 11:00, so accepting this request would cut short the pause that runs
    // until 18:00.
    EXPECT_EQ(ask([&](QString& r) { return service.PauseReminders(1, r); }),
              std::make_pair(false, QStringLiteral("Reminders are already paused until %1.").arg(endText)));
    EXPECT_EQ(pausedUntil(delegate), end) << "a refused pause changes nothing";
    EXPECT_EQ(ask([&](QString& r) { return service.ResumeReminders(r); }),
              std::make_pair(true, QStringLiteral("Reminders are back on.")));
    // The report changes nothing, so its success cannot be judged by an effect; it still has to
    // count as done.
    EXPECT_TRUE(delegate.performSiriAction(A::HowsMyDay{}));
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateIntentsTest, TheStateRefreshesTodaysFiguresFirst) {
    AppDelegate delegate(intentsEnvironment(false));
    delegate.applicationDidFinishLaunching();
    // Written behind the statistics' and the focus controller's backs.
    const Date now = wall.now();
    // Both records are dated by the test's clock, so they fall on the day the delegate takes for
    // today: the water break at 09:59, the focus below from 09:33:20 to 09:58:20.
    ASSERT_TRUE(delegate.reminderCoordinator()->history().append(ReminderEvent{
        QUuid::createUuid(), QUuid::createUuid(), ReminderKind::water, now - 60, ReminderAction::completed,
        ReminderEventSource::menu}));
    delegate.focusHistory()->append(FocusSession{QUuid::createUuid(), now - 1600, now - 100, 25, 1500, true});
    // No refresh is called by the test, so siriState() has to recount by itself; figures kept from
    // the launch would give 0 for both.
    const auto state = delegate.siriState();
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->doneToday.at(ReminderKind::water), 1);
    EXPECT_EQ(state->focusSessionsToday, 1);
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateIntentsTest, AStretchWhileWaterWaitsIsNotDoneAndNothingIsRecorded) {
    AppDelegate delegate(intentsEnvironment(false));
    delegate.applicationDidFinishLaunching();
    ReminderCoordinator& coordinator = *delegate.reminderCoordinator();
    // Water comes first, after 30 minutes.
    wall.advance(1801);
    // Moving the clock does not by itself tell the scheduler anything; the tick makes it look at
    // the new time.
    coordinator.enqueue(SchedulerEvent::tick());
    const auto active = coordinator.scheduler().snapshot(wall.now()).active;
    ASSERT_TRUE(active.has_value());
    ASSERT_EQ(active->kind, ReminderKind::water);
    // Counted once the water reminder is up, so whatever the history holds by then belongs to the
    // baseline and only the refused stretch could raise it.
    const std::size_t recorded = coordinator.history().recent(100).size();

    // Tried by both routes, since the direct call must refuse as well and not rely on the service
    // to check first.
    EXPECT_FALSE(delegate.performSiriAction(A::LogBreak{ReminderKind::stretch}));
    EXPECT_EQ(ask([&](QString& r) { return service.LogBreak(QStringLiteral("stretch"), r); }),
              std::make_pair(false, QStringLiteral("Mewtide is showing another reminder. Answer it first, then try again.")));
    EXPECT_EQ(coordinator.history().recent(100).size(), recorded);

    // The waiting kind itself is logged, and the reply counts it.
    const qint64 goal = delegate.settingsStore()->preferences().reminders[ReminderKind::water].dailyGoal;
    EXPECT_EQ(ask([&](QString& r) { return service.LogBreak(QStringLiteral("water"), r); }),
              std::make_pair(true, QStringLiteral("Nice! 1 of %1 sips today.").arg(goal)));
    // Logging the kind that is waiting also answers its reminder, so none stays active afterwards.
    EXPECT_FALSE(coordinator.scheduler().snapshot(wall.now()).active.has_value());
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateIntentsTest, TheCatIsHiddenOnlyByTheUsersHand) {
    AppDelegate delegate(intentsEnvironment(true));
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.catController(), nullptr);
    CatController& cat = *delegate.catController();
    delegate.settingsStore()->update([](AppPreferences& p) { p.catName = QStringLiteral("Miso"); });

    // Hidden for a full-screen window: it reads as shown.
    desktop.fullScreen->setFullScreen(true);
    // The monitor notices the change some time after it is made, so the test waits before it looks
    // at the cat.
    ASSERT_TRUE(waitUntil([&] { return delegate.fullscreenMonitor()->isFullscreen(); }));
    // Suppression by a full-screen window is kept apart from userHidden, and catHidden must follow
    // the latter. Otherwise a request to show the cat would be accepted while the window still
    // covers the desktop.
    ASSERT_TRUE(cat.visibility().fullscreenSuppressed);
    EXPECT_FALSE(delegate.siriState()->catHidden);
    EXPECT_EQ(ask([&](QString& r) { return service.ShowCat(r); }),
              std::make_pair(false, QStringLiteral("Miso is already here.")));
    desktop.fullScreen->setFullScreen(false);
    // The suppression has to be over before the hide and show below, so that their results depend
    // on userHidden alone.
    ASSERT_TRUE(waitUntil([&] { return !delegate.fullscreenMonitor()->isFullscreen(); }));

    EXPECT_EQ(ask([&](QString& r) { return service.HideCat(r); }),
              std::make_pair(true, QStringLiteral("Miso is taking a break.")));
    EXPECT_TRUE(cat.visibility().userHidden);
    EXPECT_TRUE(delegate.siriState()->catHidden);
    // A second hide finds the cat hidden already and is refused with its own text, not reported as
    // done again.
    EXPECT_EQ(ask([&](QString& r) { return service.HideCat(r); }),
              std::make_pair(false, QStringLiteral("Miso is already resting.")));
    EXPECT_EQ(ask([&](QString& r) { return service.ShowCat(r); }),
              std::make_pair(true, QStringLiteral("Here's Miso!")));
    EXPECT_FALSE(cat.visibility().userHidden);
    // The cat is shown at this point, so hiding and then showing it each have a visible effect,
    // and both direct calls must return true.
    EXPECT_TRUE(delegate.performSiriAction(A::HideCat{}));
    EXPECT_TRUE(delegate.performSiriAction(A::ShowCat{}));
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateIntentsTest, AGoneDelegateLeavesTheBridgeAnsweringTheEmptyState) {
    {
        // The delegate lives in this inner scope and is destroyed at its end, while the service, a
        // fixture member, stays and can still be asked.
        AppDelegate delegate(intentsEnvironment(false));
        delegate.applicationDidFinishLaunching();
        delegate.applicationWillTerminate();
    }
    // The connection made at launch outlives the delegate, so the replies below differ from the
    // "isn't ready yet" text given before a launch.
    ASSERT_TRUE(service.isInstalled());
    const QString later = QStringLiteral("Mewtide couldn't do that right now. Try again in a moment.");
    // Nothing can act any more, the day report included; refusals come from the empty state.
    EXPECT_EQ(ask([&](QString& r) { return service.HowsMyDay(r); }), std::make_pair(false, later));
    // The empty state does not have the timer enabled, so this is refused with the timer text
    // although no test step switched it off.
    EXPECT_EQ(ask([&](QString& r) { return service.StartFocus(r); }),
              std::make_pair(false, QStringLiteral("The Pomodoro timer is off. Turn it on on Mewtide's Focus page.")));
    // The empty state does not have the cat hidden either, so the request passes that check and
    // fails only when it is tried, which gives the general text.
    EXPECT_EQ(ask([&](QString& r) { return service.HideCat(r); }), std::make_pair(false, later));
}

}  // namespace
