/*
 * Launches an AppDelegate on the suite's environment and checks that focus sessions, breaks,
 * settings, the cat menu and the week summaries reach each other through it. Tests change settings
 * through the store, act through the reminder coordinator or the focus controller, and read the
 * effect from the preferences, the history or a view. Launching comes before these steps, and
 * applicationWillTerminate() ends a test or is itself the step under test.
 */
#include "App/AppDelegate.h"

#include "Activity/WeekSummaries.h"
#include "App/AppDelegateSuite.h"
#include "App/CatMenuFocusAdapter.h"
#include "AppTestSupport.h"
#include "Bubbles/WrapUpPresenter.h"
#include "Desktop/CatMenuView.h"
#include "Desktop/FakeCatMenuModels.h"
#include "Focus/FocusController.h"
#include "Focus/JSONFileFocusHistoryStore.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/SettingsStore.h"
#include "Theme/StreakBadge.h"

#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class AppDelegateFocusTest : public AppDelegateSuite<AppDelegateFocusTest> {
protected:
    // One completed focus that ended a minute ago, counted with a streak goal of 1.
    static void focusedToday(AppDelegate& delegate) {
        // With a goal of 1 the single session below is enough for a one-day streak.
        delegate.settingsStore()->update([](AppPreferences& p) { p.focus.streakGoal = 1; });
        const Date end = SystemClock().now() - 60;
        // The start lies 1500 seconds before the end, which agrees with the 25 minutes given, as
        // 25 * 60 = 1500.
        delegate.focusHistory()->append(FocusSession{QUuid::createUuid(), end - 1500, end, 25, 1500, true});
        // The session went straight into the store, past the controller, so the controller has to
        // reread today's figures before streak() can count it.
        delegate.focusController()->refreshToday();
    }
};

TEST_F(AppDelegateFocusTest, TheFocusHistoryLivesBesideTheRemindersAndADoneBreakEarns) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.focusController(), nullptr);
    ASSERT_NE(delegate.focusHistory(), nullptr);
    // environment() is called again for the expected path, so this relies on it giving the same
    // historyDirectory each time.
    EXPECT_EQ(delegate.focusHistory()->filePath(),
              QDir(environment().historyDirectory).filePath(QStringLiteral("focus-history.json")));

    // Both records are replaced as a whole, so nothing stored earlier can shift the exact points
    // and counts checked below.
    delegate.settingsStore()->update([](AppPreferences& p) {
        p.catLevel = CatLevelRecord{};
        p.catLevel.started = true;
        p.lifetime = LifetimeTotals{};
        p.lifetime.started = true;
    });
    ASSERT_TRUE(delegate.reminderCoordinator()->doNow(ReminderKind::stand));
    const AppPreferences after = delegate.settingsStore()->preferences();
    EXPECT_EQ(after.catLevel.points, CatLevel::breakPoints) << "the break reached earnHealthyBreak";
    EXPECT_EQ(after.lifetime.stand, 1);
    EXPECT_EQ(delegate.focusController()->scoreParts().breaks.done, 1) << "healthyDoneToday counts today's breaks";
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateFocusTest, ClearingTheHistoryEmptiesTheFocusHistoryButKeepsLevelAndLifetime) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    delegate.settingsStore()->update([](AppPreferences& p) {
        p.catLevel.started = true;
        // The values 420 and 33 are easy to recognise: a clear that also reset the level or the
        // lifetime totals would change them.
        p.catLevel.points = 420;
        p.lifetime.started = true;
        p.lifetime.focusSessions = 33;
    });
    focusedToday(delegate);
    // Without a streak of 1 here, the 0 after clearing would prove nothing.
    ASSERT_EQ(delegate.focusController()->streak(), 1);

    // Checked before the call, so a delegate that left the hook unset fails here and not inside
    // the call.
    ASSERT_TRUE(delegate.reminderCoordinator()->onClearHistory);
    delegate.reminderCoordinator()->onClearHistory();
    const AppPreferences after = delegate.settingsStore()->preferences();
    EXPECT_TRUE(delegate.focusHistory()->sessions(Date()).empty());
    EXPECT_EQ(after.focusStreak, FocusStreakRecord{});
    EXPECT_EQ(delegate.focusController()->streak(), 0) << "refreshed after the reset";
    EXPECT_EQ(delegate.focusController()->todayCompleted(), 0);
    EXPECT_EQ(after.catLevel.points, 420);
    EXPECT_EQ(after.lifetime.focusSessions, 33);
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateFocusTest, TheCatMenuShowsTheStreakBadgeFromTheFirstDay) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    // The adapter is built on the delegate's controller. Declared after the delegate, it is
    // destroyed first.
    CatMenuFocusAdapter focus(*delegate.focusController());
    FakeCatMenuDashboard dashboard;  // without a dashboard the menu has no cards
    {
        // This view is gone before the session is added. The second check builds a new one, so the
        // test does not depend on an open menu updating itself.
        CatMenuView view({true}, &focus, &dashboard, {});
        ASSERT_NE(view.dial(), nullptr) << "the focus row shows";
        ASSERT_NE(view.streakBadge(), nullptr);
        // The view is not shown, so isVisible() would be false with or without a streak.
        // isVisibleTo() tells whether the badge would appear once the view is.
        EXPECT_FALSE(view.streakBadge()->isVisibleTo(&view)) << "no streak yet";
    }
    focusedToday(delegate);
    CatMenuView view({true}, &focus, &dashboard, {});
    ASSERT_NE(view.streakBadge(), nullptr);
    EXPECT_TRUE(view.streakBadge()->isVisibleTo(&view));
    EXPECT_EQ(view.streakBadge()->accessibleName(), QStringLiteral("1-day focus streak"));
    delegate.applicationWillTerminate();
}

TEST_F(AppDelegateFocusTest, QuittingStoresARunningFocusAsStopped) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    delegate.focusController()->start();
    ASSERT_EQ(delegate.focusController()->phase(), FocusPhase::focus);
    delegate.applicationWillTerminate();
    const auto sessions = delegate.focusHistory()->sessions(Date());
    ASSERT_EQ(sessions.size(), 1u);
    // The focus is cut off right after its start, so it is kept in the history but must not count
    // as completed.
    EXPECT_FALSE(sessions[0].completed);
    EXPECT_TRUE(QFile::exists(delegate.focusHistory()->filePath())) << "written to disk";
}

TEST_F(AppDelegateFocusTest, TheWeekSummariesKeepTheHomeKeysInTheStandardDomainAndAnswerTheGoodWeek) {
    AppDelegate delegate(environment());
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.weekSummaries(), nullptr);
    ASSERT_NE(delegate.wrapUpPresenter(), nullptr);
    ASSERT_TRUE(delegate.wrapUpPresenter()->weekIsGood);
    // Only today works and asks for one stand: a fresh install counts from today, so the week's
    // goal is that one stand.
    const int weekday = Calendar::current().weekday(SystemClock().now());
    delegate.settingsStore()->update([weekday](AppPreferences& p) {
        // The weekday counts from 1 and the days are indexed from 0: weekday 4 enables index 3 and
        // switches the other days off.
        for (std::size_t i = 0; i < p.schedule.days.size(); ++i) p.schedule.days[i].enabled = int(i) == weekday - 1;
        p.reminders.stand.dailyGoal = 1;
        p.reminders.stretch.enabled = false;
        p.reminders.water.enabled = false;
    });
    EXPECT_FALSE(delegate.wrapUpPresenter()->weekIsGood()) << "nothing done yet";
    ASSERT_TRUE(delegate.reminderCoordinator()->doNow(ReminderKind::stand));
    EXPECT_TRUE(delegate.wrapUpPresenter()->weekIsGood()) << "the break reached the summaries through the history";
    // One enabled day with a goal of one stand, and the other two kinds off, gives the total of 1;
    // the stand done above gives the count.
    EXPECT_EQ(delegate.weekSummaries()->shareCard(0, 0).breaksText(), QStringLiteral("1 of 1 break"));

    // The returned line is not needed. The call comes before the stored keys are read, since those
    // checks expect a last-week summary to be there.
    delegate.weekSummaries()->lastWeekLine();
    const FileUserDefaults stored = standard();
    EXPECT_TRUE(stored.date(WeekSummaries::firstDayKey).has_value());
    // ASSERT stops the test here if the key is missing, because the next line dereferences the
    // optional.
    ASSERT_TRUE(stored.data(WeekSummaries::lastWeekSummaryKey).has_value());
    EXPECT_TRUE(LastWeekSummary::fromJsonBytes(*stored.data(WeekSummaries::lastWeekSummaryKey)).has_value());
    delegate.applicationWillTerminate();
}

}  // namespace
