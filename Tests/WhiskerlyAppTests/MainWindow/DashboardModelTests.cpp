/*
 * Checks what the dashboard computes from the coordinator, the stored settings, the clock and the
 * idle reading, and when it announces a change. Values are computed only while someone holds the
 * model through start(); after that a refresh comes from a timer tick, a settings change or a
 * direct call. Time moves only when a test moves it and timers fire only by hand, so most tests
 * set the time, call refresh() and read the result.
 */
#include "MainWindow/DashboardModel.h"

#include "Platform/UserDefaults.h"
#include "Reminders/CoordinatorHarness.h"
#include "Settings/ClockFormat.h"
#include "Theme/AppClock.h"
#include "Today/ReminderPlan.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// An idle reading that answers when the test says so.
class LaterIdleTime final : public InputIdleTime {
public:
    std::vector<std::function<void(std::optional<double>)>> waiting;
    void sample(std::function<void(std::optional<double>)> done) override { waiting.push_back(std::move(done)); }
    void answer(std::optional<double> seconds) {
        // The list is emptied before any callback runs, so a callback that asks for another sample
        // adds to the new list and not to the one being walked.
        auto all = std::exchange(waiting, {});
        for (auto& done : all) done(seconds);
    }
};

// The dashboard over a coordinator on fakes, a fixed clock on a Wednesday at 10:00 UTC and
// timers fired by hand. Cat hidden: a due reminder is presented at once.
class DashboardModelTest : public ::testing::Test {
protected:
    void SetUp() override { h.cat.hidden = true; }
    // Starts the coordinator on the settings made so far.
    DashboardModel& model(InputIdleTime* idle = nullptr) {
        if (!h.coordinator) h.start();
        DashboardModel::Services s;
        s.coordinator = h.coordinator.get();
        s.store = &h.store;
        s.defaults = &defaults;
        s.clock = &h.clock;
        s.calendar = &h.calendar;
        s.idleTime = idle;
        s.appClock = &appClock;
        s.makeTimer = timers.factory();
        dashboard = std::make_unique<DashboardModel>(s);
        dashboard->firstName = [] { return QStringLiteral("Sam"); };
        // The number in the text rises with each request, so a test can tell a line that was kept
        // from one asked for again.
        dashboard->lines = [this](ReminderKind kind) {
            ++lineRequests;
            return QStringLiteral("line %1 for %2").arg(lineRequests).arg(toString(kind));
        };
        return *dashboard;
    }
    // Uses the kind's enum value as the index, so the tiles must be in enum order and already
    // computed by a held refresh.
    QString tile(ReminderKind kind) const { return dashboard->tiles().at(std::size_t(kind)).value; }
    // Takes a time of day on Wednesday 15 May 2024, the harness's day, and runs the coordinator up
    // to it.
    void at(int hour, int minute) { h.runTo(h.calendar.date(QDate(2024, 5, 15), hour, minute, 0)); }

    CoordinatorHarness h;
    InMemoryUserDefaults defaults;
    AppClock appClock;
    FakeTimers timers;
    // Holds the addresses of the members above, so it is declared after them and destroyed before
    // them.
    std::unique_ptr<DashboardModel> dashboard;
    int lineRequests = 0;
};

TEST_F(DashboardModelTest, HoldersKeepTheTimerAndTheSettingsObservationAndNothingIsComputedWithoutThem) {
    DashboardModel& d = model();
    d.refresh();
    EXPECT_TRUE(d.tiles().empty()) << "no holder: nothing computed";
    EXPECT_TRUE(d.isWorking()) << "true until the first refresh";
    EXPECT_FALSE(d.hasTimer());

    d.start();
    ASSERT_EQ(d.tiles().size(), 3u) << "every start() refreshes";
    // The second holder. From here on it takes two stops to release the timer and the observer.
    d.start();
    ASSERT_NE(timers.at(0), nullptr);
    EXPECT_EQ(timers.made.size(), 1u) << "one timer for any number of holders";
    EXPECT_EQ(timers.at(0)->interval, 30);
    EXPECT_TRUE(timers.at(0)->repeats);

    // The settings observer refreshes: switching stand off shows at once.
    h.setPreferences([](AppPreferences& p) { p.reminders.stand.enabled = false; });
    EXPECT_EQ(tile(ReminderKind::stand), QStringLiteral("Off"));

    d.stop();
    EXPECT_TRUE(d.hasTimer()) << "one holder left";
    d.stop();
    EXPECT_FALSE(d.hasTimer());
    EXPECT_FALSE(d.isObservingSettings());
    EXPECT_EQ(timers.at(0), nullptr) << "the timer is gone, not only stopped";
    // One stop too many must leave the count at 0. At -1 the start() below would only bring it
    // back to 0, and nothing would be computed.
    d.stop();
    EXPECT_EQ(d.holders(), 0);

    // Released: a settings change and a refresh leave the values as they were.
    h.setPreferences([](AppPreferences& p) { p.reminders.stand.enabled = true; });
    d.refresh();
    // Stand is enabled again in the store, so "Off" here is the value kept from the last held
    // refresh.
    EXPECT_EQ(tile(ReminderKind::stand), QStringLiteral("Off"));
    d.start();
    EXPECT_NE(tile(ReminderKind::stand), QStringLiteral("Off")) << "held again: computed again";
}

TEST_F(DashboardModelTest, TheTimerTickRefreshesAndPropertiesAnnounceRealChangesOnly) {
    DashboardModel& d = model();
    d.start();
    // The spies are attached after start(), so the changes made by its first refresh are not
    // counted.
    QSignalSpy tiles(&d, &DashboardModel::tilesChanged);
    QSignalSpy greeting(&d, &DashboardModel::greetingChanged);
    d.refresh();
    EXPECT_EQ(tiles.count(), 0) << "nothing changed";
    EXPECT_EQ(d.greeting(), QStringLiteral("Good morning, Sam!"));
    // At 10:05 the countdown texts differ, but it is still morning, so only the tiles may signal.
    h.advance(5 * 60);
    ASSERT_TRUE(timers.at(0)->fire());
    EXPECT_EQ(tiles.count(), 1) << "the countdowns moved on";
    EXPECT_EQ(greeting.count(), 0);
}

TEST_F(DashboardModelTest, TilesReadTheCountdownTheDoneOfTheGoalPausedOrOff) {
    h.setPreferences([](AppPreferences& p) { p.reminders.water.enabled = false; });
    DashboardModel& d = model();
    ASSERT_TRUE(h.coordinator->doNow(ReminderKind::stand));
    ASSERT_TRUE(h.coordinator->doNow(ReminderKind::stand));
    d.start();
    EXPECT_EQ(tile(ReminderKind::water), QStringLiteral("Off"));
    // Only the prefix is checked, because the minutes depend on the plan that follows the two
    // breaks just done.
    EXPECT_TRUE(tile(ReminderKind::stand).startsWith(QStringLiteral("in "))) << tile(ReminderKind::stand).toStdString();
    EXPECT_EQ(d.progress().at(0).done, 2);
    EXPECT_EQ(d.tiles().at(0).title, QStringLiteral("Stand"));

    // After the working hours nothing is due: what was done of the goal instead.
    at(19, 0);
    d.refresh();
    EXPECT_FALSE(d.isWorking());
    // The two breaks done before start(), out of a daily goal of 4.
    EXPECT_EQ(tile(ReminderKind::stand), QStringLiteral("2 of 4"));
    EXPECT_EQ(tile(ReminderKind::water), QStringLiteral("Off")) << "a kind that is off stays off";

    h.coordinator->pauseForChosenLength();
    d.refresh();
    EXPECT_TRUE(d.isPaused());
    // A pause wins over the done count: at the same hour this tile read "2 of 4" a moment ago.
    EXPECT_EQ(tile(ReminderKind::stand), QStringLiteral("Paused"));
    EXPECT_EQ(tile(ReminderKind::stretch), QStringLiteral("Paused"));
}

TEST_F(DashboardModelTest, ThePausesEndIsAClockTimeInTheChosenFormat) {
    DashboardModel& d = model();
    d.start();
    EXPECT_EQ(d.pausedUntilText(), std::nullopt);
    h.coordinator->pauseForChosenLength();
    const Date until = *h.snapshot().pausedUntil;
    struct Case {
        ClockFormat format;
        QString text;
    };
    // The expected texts are built with the same locale and time zone as the model's, so the test
    // does not depend on the language of the machine.
    for (const Case& c : {Case{ClockFormat::twentyFourHour, timeText(ClockFormat::twentyFourHour, until, false,
                                                                    QLocale(), h.calendar.timeZone())},
                          Case{ClockFormat::twelveHour, timeText(ClockFormat::twelveHour, until, false, QLocale(),
                                                                h.calendar.timeZone())}}) {
        appClock.setFormat(c.format);
        d.refresh();
        EXPECT_EQ(d.pausedUntilText(), c.text);
    }
    // The expected text is computed too, so the comparison above would also pass if both sides
    // were empty.
    EXPECT_NE(*d.pausedUntilText(), QStringLiteral("")) << "a time, not an empty text";
    EXPECT_FALSE(d.isDoingGreat()) << "never while paused";
}

TEST_F(DashboardModelTest, DoingGreatNeedsHalfTheGoalSoFarInWorkingHoursWithoutAPause) {
    DashboardModel& d = model();
    // Three hours on with no reminder shown, so every kind can be done now.
    h.advance(3 * 3600);
    const AppPreferences prefs = h.store.preferences();
    qint64 goalSoFar = 0;
    for (ReminderKind kind : ReminderKinds::allCases)
        goalSoFar += ReminderPlan::goalSoFar(kind, prefs.reminders, prefs.schedule, h.clock.now(), h.calendar).value_or(0);
    // With 3 or more, half rounds up to at least 2, so the "one short of half" step below has at
    // least one break done.
    ASSERT_GE(goalSoFar, 3) << "the fixture's afternoon expects a few breaks";
    // Rounds half up. For a goal of 5 this is 3, since 2 x 3 = 6 reaches 5 while 2 x 2 = 4 does
    // not; for a goal of 4 it is 2.
    const qint64 enough = (goalSoFar + 1) / 2;  // 2 x done >= goal so far

    d.start();
    EXPECT_FALSE(d.isDoingGreat()) << "nothing done";
    // Goes through the three kinds in turn and stops one break before the threshold.
    for (qint64 i = 0; i < enough - 1; ++i) ASSERT_TRUE(h.coordinator->doNow(ReminderKind(i % 3)));
    d.refresh();
    EXPECT_FALSE(d.isDoingGreat()) << "one short of half";
    ASSERT_TRUE(h.coordinator->doNow(ReminderKind::stretch));
    d.refresh();
    EXPECT_TRUE(d.isDoingGreat()) << "half of the goal so far";

    at(19, 0);
    d.refresh();
    EXPECT_FALSE(d.isDoingGreat()) << "not outside working hours";
}

TEST_F(DashboardModelTest, ASuggestedKindAsksForItsLineOnceUntilDoNow) {
    // Leaves water as the only kind that can be suggested.
    h.setPreferences([](AppPreferences& p) {
        p.reminders.stand.enabled = false;
        p.reminders.stretch.enabled = false;
    });
    DashboardModel& d = model();
    QSignalSpy changed(&d, &CatMenuDashboard::changed);
    // 14 minutes ahead is close enough for a suggestion; the half hour left after doNow() below is
    // not.
    at(10, 16);  // water is due at 10:30
    d.start();
    ASSERT_TRUE(d.suggestion());
    EXPECT_EQ(*d.suggestion(), (CatMenuDashboard::Suggestion{ReminderKind::water, QStringLiteral("line 1 for water"),
                                                             QStringLiteral("Drink Now")}));
    EXPECT_EQ(changed.count(), 1);
    d.refresh();
    d.refresh();
    EXPECT_EQ(lineRequests, 1) << "the line stays across refreshes";
    EXPECT_EQ(changed.count(), 1) << "no change, no signal";

    d.doNow(ReminderKind::water);
    EXPECT_EQ(h.history.withAction(ReminderAction::completed).size(), 1u) << "the coordinator did it";
    EXPECT_EQ(d.suggestion(), std::nullopt) << "water is not due for half an hour now";
    // Done at 10:16, water is next due at 10:46. Six minutes ahead it is suggested again.
    at(10, 40);
    d.refresh();
    ASSERT_TRUE(d.suggestion());
    EXPECT_EQ(d.suggestion()->line, QStringLiteral("line 2 for water")) << "a new line after doNow";
}

TEST_F(DashboardModelTest, TheShowingKindMayBeSuggestedAndSwitchingItOffTakesBothAway) {
    // Stand shows at 10:30; water is due at 10:40.
    h.setPreferences([](AppPreferences& p) {
        p.reminders.stand.intervalMinutes = 30;
        p.reminders.water.intervalMinutes = 40;
    });
    DashboardModel& d = model();
    d.start();
    // Stops at 10:30 with stand on screen and water still 10 minutes away.
    h.runToFirstReminder();
    d.refresh();
    ASSERT_EQ(d.activeReminder(), ReminderKind::stand);
    ASSERT_TRUE(d.suggestion()) << "the showing kind itself may be suggested";
    EXPECT_EQ(d.suggestion()->kind, ReminderKind::stand);
    EXPECT_EQ(lineRequests, 1);
    // Stand switched off: its reminder goes, and water, due in 10 minutes, is suggested.
    h.setPreferences([](AppPreferences& p) { p.reminders.stand.enabled = false; });
    d.refresh();
    EXPECT_EQ(d.activeReminder(), std::nullopt);
    ASSERT_TRUE(d.suggestion());
    EXPECT_EQ(d.suggestion()->kind, ReminderKind::water);
    EXPECT_EQ(lineRequests, 2) << "another kind: a new line";
}

TEST_F(DashboardModelTest, IdleTimeAnswersLaterAndTwoMinutesOfIdleEndTheActiveStretch) {
    LaterIdleTime idle;
    DashboardModel& d = model(&idle);
    d.start();
    // The model asks for a reading when it starts and again on each refresh, so every step below
    // pairs one refresh with one answer.
    ASSERT_EQ(idle.waiting.size(), 1u) << "the nudge waits for the idle reading";
    EXPECT_EQ(d.activeSince(), std::nullopt);
    idle.answer(130);
    EXPECT_EQ(d.activeSince(), std::nullopt) << "idle for 120 s or more: no active stretch";

    d.refresh();
    idle.answer(5);
    ASSERT_TRUE(d.activeSince());
    EXPECT_EQ(*d.activeSince(), h.clock.now() - 5) << "activity resumed 5 s ago";

    h.advance(60);
    d.refresh();
    idle.answer(2);
    // The stretch began 5 s before the earlier reading and 60 s have passed since. The new reading
    // of 2 s must not move the start to 2 s ago.
    EXPECT_EQ(*d.activeSince(), h.clock.now() - 65) << "an existing stretch stays";

    d.refresh();
    idle.answer(120);
    EXPECT_EQ(d.activeSince(), std::nullopt) << "exactly 120 s counts as a break";

    d.refresh();
    idle.answer(std::nullopt);
    EXPECT_EQ(*d.activeSince(), h.clock.now()) << "no answer counts as not finite: active from now";

    // An answer that comes after the last holder left is dropped.
    h.advance(10);
    d.refresh();
    d.stop();
    // 300 s would end the stretch if it were taken in, so a start time that is still set shows the
    // answer was ignored.
    idle.answer(300);
    EXPECT_TRUE(d.activeSince()) << "the late answer changed nothing";
}

TEST_F(DashboardModelTest, TakingTheNudgeStoresTheDistantPastAndClearsIt) {
    DashboardModel& d = model();
    d.start();
    d.focusNudgeTaken();
    EXPECT_EQ(d.focusNudge(), std::nullopt);
    // The store keeps a plain number of seconds since the reference date, so the distant past is
    // compared in that form.
    EXPECT_EQ(defaults.number(DashboardModel::nudgeShownAtKey), Date::distantPast().secondsSinceReferenceDate);
}

}  // namespace
