/*
 * Drives the scheduler through whole sequences of events and compares the effects each one
 * returns, as text such as "present water #1", along with due times and the next wake-up. A
 * reminder goes from due, to pending after the present effect, to shown once reported, and ends by
 * an answer, a time-out or an interrupting signal. Nothing runs by itself: the test supplies the
 * time, and a tick stands for a wake-up. Occurrences and event records draw ids from one counter,
 * so an expected number depends on all ids drawn before it in that harness.
 */
#include "Reminders/ReminderScheduler.h"

#include "Reminders/SchedulerHarness.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;
using E = SchedulerEvent;
using Src = ReminderEventSource;

namespace {

// 2026-06-01 is a Monday; the default schedule works 9:00 to 18:00 every day.
Date mon(const SchedulerHarness& h, int hour, int minute = 0, int second = 0) {
    return h.at(2026, 6, 1, hour, minute, second);
}

// The default bubble times out 30 seconds after its showing. Tests that need a reminder to stay up
// longer pass untilDismissed here.
ReminderSettings withBubble(BubbleDuration duration) {
    ReminderSettings s;
    s.bubbleDuration = duration;
    return s;
}

// Launched at 9:00 (water 9:30, stretch 9:45, stand 10:00); water is presented at 9:30 as #1
// and, unless `report` is false, reported shown (its record takes id #2).
void showWater(SchedulerHarness& h, bool report = true, PresentationChannel via = PresentationChannel::bubble) {
    // A failed ASSERT in a helper leaves the helper but not the calling test, so after a failure
    // here the caller's own checks still run and may fail as well.
    ASSERT_EQ(h.handle(E::launched(), mon(h, 9)), Lines{});
    ASSERT_EQ(h.handle(E::tick(), mon(h, 9, 30)), Lines{"present water #1"});
    if (report) {
        ASSERT_EQ(h.handle(E::presented(numberedID(1), via), mon(h, 9, 30)),
                  Lines{"record presented water #1 system"});
    }
}

// Gives nullopt for a kind the snapshot leaves out, such as a disabled one. The time matters even
// when no event has happened in between, because the gap may hold a due time back at one moment
// and not at another.
std::optional<Date> dueOf(const SchedulerHarness& h, ReminderKind kind, Date now) {
    const auto times = h.scheduler.snapshot(now).dueTimes;
    const auto it = times.find(kind);
    return it == times.end() ? std::nullopt : std::optional<Date>(it->second);
}

TEST(ReminderScheduler, NothingHappensBeforeLaunch) {
    SchedulerHarness h;
    // Events that restart intervals already set due times, but nothing is presented.
    EXPECT_EQ(h.handle(E::didWake(), mon(h, 9)), Lines{});
    EXPECT_EQ(dueOf(h, ReminderKind::water, mon(h, 9)), mon(h, 9, 30));
    EXPECT_EQ(h.handle(E::tick(), mon(h, 11)), Lines{});
    // An early completion is recorded even before launch. It draws #1 for the occurrence and #2
    // for the record, which is why the first reminder presented after launch is #3.
    EXPECT_EQ(h.handle(E::completedEarly(ReminderKind::stand, Src::menu), mon(h, 11)),
              Lines{"record completed stand #1 menu"});
    EXPECT_EQ(h.handle(E::tick(), mon(h, 12)), Lines{});
    // Due times exist by now, but they are not offered as wake-ups until the scheduler is
    // launched.
    EXPECT_EQ(h.scheduler.nextWakeup(mon(h, 12)), std::nullopt);
    EXPECT_EQ(h.handle(E::pause(mon(h, 13)), mon(h, 12)), Lines{});
    EXPECT_EQ(h.scheduler.nextWakeup(mon(h, 12)), mon(h, 13)) << "only the pause end is known";
    EXPECT_EQ(h.handle(E::tick(), mon(h, 13, 30)), Lines{}) << "no pass runs, so the pause stays";
    EXPECT_EQ(h.scheduler.pausedUntil(), mon(h, 13));

    // Launch starts the machine: the pass lifts the expired pause and restarts every interval.
    EXPECT_EQ(h.handle(E::launched(), mon(h, 14)), Lines{});
    EXPECT_EQ(h.scheduler.pausedUntil(), std::nullopt);
    // The due time counts from the launch at 14:00, not from the wake-up event at 9:00.
    EXPECT_EQ(dueOf(h, ReminderKind::water, mon(h, 14)), mon(h, 14, 30));
    EXPECT_EQ(h.handle(E::tick(), mon(h, 14, 30)), Lines{"present water #3"});
}

TEST(ReminderScheduler, AnswersEndTheShowing) {
    // Each row answers the 9:30 showing at 9:31. Completing or skipping starts a new 30-minute
    // interval, giving 10:01, and a snooze of 10 minutes gives 9:41. The gap ends at 9:35, before
    // either, so it does not show in these times.
    struct Case {
        const char* rule;
        SchedulerEvent answer;
        Lines effects;
        Date waterDue;  // as the snapshot reports it afterwards
    };
    SchedulerHarness clock;
    const QUuid one = numberedID(1);
    const Case cases[] = {
        {"done records the answer's source, then dismisses", E::done(one, Src::bubble),
         {"record completed water #1 bubble", "dismiss #1 resolved"}, mon(clock, 10, 1)},
        {"skip restarts the interval", E::skipped(one, Src::menu),
         {"record skipped water #1 menu", "dismiss #1 resolved"}, mon(clock, 10, 1)},
        {"snooze comes back after the snooze length", E::snoozed(one, Src::notification),
         {"record snoozed water #1 notification", "dismiss #1 resolved"}, mon(clock, 9, 41)},
        {"an early completion of the shown kind is a done", E::completedEarly(ReminderKind::water, Src::menu),
         {"record completed water #1 menu", "dismiss #1 resolved"}, mon(clock, 10, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        SchedulerHarness h;
        showWater(h);
        // The record carries the source of the answer and comes before the dismissal; the order is
        // part of the comparison.
        EXPECT_EQ(h.handle(c.answer, mon(h, 9, 31)), c.effects);
        const auto snapshot = h.scheduler.snapshot(mon(h, 9, 31));
        EXPECT_EQ(snapshot.active, std::nullopt);
        EXPECT_EQ(dueOf(h, ReminderKind::water, mon(h, 9, 31)), c.waterDue);
        // The other kinds keep their timing.
        EXPECT_EQ(dueOf(h, ReminderKind::stretch, mon(h, 9, 31)), mon(h, 9, 45));
        EXPECT_EQ(dueOf(h, ReminderKind::stand, mon(h, 9, 31)), mon(h, 10));
    }
}

// Each event here must return no effects and leave both the snapshot and the next wake-up as they
// were. A stale id matters most: a late answer for an old occurrence must not end the current one.
TEST(ReminderScheduler, EventsThatMustChangeNothing) {
    struct Case {
        const char* rule;
        bool reported;
        SchedulerEvent event;
    };
    const QUuid stale = numberedID(99);
    const Case cases[] = {
        {"a report for another occurrence", false, E::presented(stale, PresentationChannel::bubble)},
        {"a second report of the same showing", true, E::presented(numberedID(1), PresentationChannel::notification)},
        {"done for another occurrence", true, E::done(stale, Src::bubble)},
        {"snooze for another occurrence", true, E::snoozed(stale, Src::bubble)},
        {"skip for another occurrence", false, E::skipped(stale, Src::menu)},
        {"resume without a pause", true, E::resume()},
        {"a tick with nothing due", true, E::tick()},
        {"the end of a hold that never began", true, E::holdEnded()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        SchedulerHarness h;
        showWater(h, c.reported);
        // Ten seconds after the showing is before the 30-second bubble time-out. Later than that,
        // handling the event could end the reminder by itself and hide what the event did.
        const Date now = mon(h, 9, 30, 10);
        // Before and after are read for the same moment, so a difference can come only from
        // changed state and not from passing time.
        const auto before = h.scheduler.snapshot(now);
        const auto wakeBefore = h.scheduler.nextWakeup(now);
        EXPECT_EQ(h.handle(c.event, now), Lines{});
        EXPECT_EQ(h.scheduler.snapshot(now), before);
        EXPECT_EQ(h.scheduler.nextWakeup(now), wakeBefore);
    }
}

// The user may answer before the report of the showing arrives. The answer is recorded without a
// presented record before it, and the report that comes a second later finds no active reminder
// and is dropped.
TEST(ReminderScheduler, AnswerToAPendingShowingIsAccepted) {
    SchedulerHarness h;
    showWater(h, false);
    EXPECT_EQ(h.handle(E::done(numberedID(1), Src::bubble), mon(h, 9, 30, 5)),
              (Lines{"record completed water #1 bubble", "dismiss #1 resolved"}));
    EXPECT_EQ(h.handle(E::presented(numberedID(1), PresentationChannel::bubble), mon(h, 9, 30, 6)), Lines{});
    EXPECT_EQ(h.scheduler.snapshot(mon(h, 9, 30, 6)).active, std::nullopt);
}

// A bubble uses its configured duration, while a notification waits one interval of its own kind,
// whatever the bubble setting: 30 minutes give 1800 seconds and 45 give 2700.
TEST(ReminderScheduler, UnansweredShowingsTimeOutByChannelAndDuration) {
    struct Case {
        const char* rule;
        BubbleDuration duration;
        PresentationChannel via;
        qint64 waterInterval;
        std::optional<double> timeout;  // seconds after the showing
    };
    const Case cases[] = {
        {"a 30 s bubble", BubbleDuration::seconds30, PresentationChannel::bubble, 30, 30},
        {"a 60 s bubble", BubbleDuration::seconds60, PresentationChannel::bubble, 30, 60},
        {"a notification waits one interval", BubbleDuration::seconds30, PresentationChannel::notification, 30, 1800},
        {"a notification of a 45-minute kind", BubbleDuration::untilDismissed, PresentationChannel::notification, 45,
         2700},
        {"a bubble until dismissed never times out", BubbleDuration::untilDismissed, PresentationChannel::bubble, 30,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ReminderSettings settings = withBubble(c.duration);
        settings.water.intervalMinutes = c.waterInterval;
        // At 240 minutes the other kinds come due at 13:00, after the latest time-out in the table
        // at 10:30. With the default 45 minutes, stretch would be due when the 1800-second case
        // ends at 10:00, and the same tick would add a present effect.
        settings.stand.intervalMinutes = 240;
        settings.stretch.intervalMinutes = 240;
        SchedulerHarness h(settings);
        const Date shown = mon(h, 9) + double(c.waterInterval) * 60;
        h.handle(E::launched(), mon(h, 9));
        ASSERT_EQ(h.handle(E::tick(), shown), Lines{"present water #1"});
        ASSERT_EQ(h.handle(E::presented(numberedID(1), c.via), shown), Lines{"record presented water #1 system"});
        if (!c.timeout) {
            // Stand and stretch come due at 13:00, but their times are not offered as wake-ups
            // while water is active.
            EXPECT_EQ(h.scheduler.nextWakeup(shown), mon(h, 18)) << "only the end of the working day";
            EXPECT_EQ(h.handle(E::tick(), mon(h, 17, 59, 59)), Lines{});
            continue;
        }
        const Date end = shown + *c.timeout;
        EXPECT_EQ(h.scheduler.nextWakeup(shown), end);
        EXPECT_EQ(h.handle(E::tick(), end - 1), Lines{});
        EXPECT_EQ(h.handle(E::tick(), end), (Lines{"record missed water #1 system", "dismiss #1 timedOut"}));
        // The interval restarts from the time-out and the gap from the showing; the later one
        // counts. For the 30-second bubble that is 10:00:30 against 9:35, so the interval decides.
        EXPECT_EQ(dueOf(h, ReminderKind::water, end), std::max(end + double(c.waterInterval) * 60, shown + 300));
    }
}

TEST(ReminderScheduler, TiesGoInKindOrderAndShowingsKeepFiveMinutesApart) {
    ReminderSettings settings;
    for (auto kind : ReminderKinds::allCases) {
        // This is a copy, so the new interval reaches the settings only through set below.
        auto s = settings[kind];
        s.intervalMinutes = 30;
        settings.set(kind, s);
    }
    SchedulerHarness h(settings);
    const Date t = mon(h, 9, 30);
    h.handle(E::launched(), mon(h, 9));
    // All three kinds are due at 9:30. The tie is broken in the order stand, stretch, water, and
    // one reminder goes out per pass.
    EXPECT_EQ(h.handle(E::tick(), t), Lines{"present stand #1"});
    h.handle(E::presented(numberedID(1), PresentationChannel::bubble), t);
    EXPECT_EQ(h.handle(E::done(numberedID(1), Src::bubble), t + 10),
              (Lines{"record completed stand #1 bubble", "dismiss #1 resolved"}));
    // Stretch and water are overdue, so the wake-up is the end of the gap, five minutes after
    // stand was shown and not after it was answered.
    EXPECT_EQ(h.scheduler.nextWakeup(t + 10), t + 300);
    EXPECT_EQ(h.handle(E::tick(), t + 299), Lines{});
    // Stand used #1 for its occurrence, #2 for the presented record and #3 for the completed one,
    // so stretch gets #4. Its two records then lead to water's #7.
    EXPECT_EQ(h.handle(E::tick(), t + 300), Lines{"present stretch #4"});
    h.handle(E::presented(numberedID(4), PresentationChannel::bubble), t + 302);
    h.handle(E::skipped(numberedID(4), Src::menu), t + 303);
    // The gap counts from the reported showing, not from the present effect.
    EXPECT_EQ(h.scheduler.nextWakeup(t + 303), t + 602);
    EXPECT_EQ(h.handle(E::tick(), t + 601), Lines{});
    EXPECT_EQ(h.handle(E::tick(), t + 602), Lines{"present water #7"});
}

// If no report arrives, the reminder would stay active and block the others, so a pending one has
// its own time limit. Water keeps its 9:30 due time and no gap was started, which lets the same
// tick present it again. It gets #2, since cancelling the first drew no id for a record.
TEST(ReminderScheduler, AShowingThatIsNeverReportedTimesOut) {
    SchedulerHarness h;
    showWater(h, false);
    const Date sent = mon(h, 9, 30);
    EXPECT_EQ(h.scheduler.nextWakeup(sent), sent + ReminderScheduler::pendingTimeout);
    EXPECT_EQ(h.handle(E::tick(), sent + ReminderScheduler::pendingTimeout - 1), Lines{});
    // Not shown, so nothing is recorded, and the next reminder goes out at once.
    EXPECT_EQ(h.handle(E::tick(), sent + ReminderScheduler::pendingTimeout),
              (Lines{"dismiss #1 cancelled", "present water #2"}));
    // The late report names the cancelled #1 while #2 is pending. It must not mark #2 as shown.
    EXPECT_EQ(h.handle(E::presented(numberedID(1), PresentationChannel::bubble), sent + 61), Lines{});
    EXPECT_EQ(h.handle(E::presented(numberedID(2), PresentationChannel::bubble), sent + 62),
              Lines{"record presented water #2 system"});
    // The bubble's 30 seconds count from the report at 62, giving 92. The limit for pending
    // reminders no longer applies.
    EXPECT_EQ(h.scheduler.nextWakeup(sent + 62), sent + 92) << "a reported showing has only its own time-out";
}

// Being idle does not stop the limit on a pending reminder, but unlike in the test before, no
// replacement follows in the same tick. Water is overdue, yet the next wake-up is the end of the
// day, as due times are not offered while new showings are blocked.
TEST(ReminderScheduler, APendingTimeOutRunsWhileBlockedAndPresentsNothing) {
    SchedulerHarness h;
    showWater(h, false);
    h.handle(E::idleBegan(), mon(h, 9, 30, 10));
    EXPECT_EQ(h.handle(E::tick(), mon(h, 9, 31)), Lines{"dismiss #1 cancelled"});
    EXPECT_EQ(h.scheduler.nextWakeup(mon(h, 9, 31)), mon(h, 18));
}

// A snooze keeps the occurrence, so water returns as #1 and its records tie back to the first
// showing. Each record still draws an id: #2 and #3 before the return, #4 and #5 after it, then #6
// for stretch. The second showing at 9:41 starts a gap to 9:46, so stretch, due at 9:45, can go
// out at 9:47.
TEST(ReminderScheduler, SnoozedReminderComesBackWithItsOccurrence) {
    SchedulerHarness h;
    showWater(h);
    h.handle(E::snoozed(numberedID(1), Src::bubble), mon(h, 9, 31));
    EXPECT_EQ(h.scheduler.nextWakeup(mon(h, 9, 31)), mon(h, 9, 41));
    EXPECT_EQ(h.handle(E::tick(), mon(h, 9, 41)), Lines{"present water #1"});
    EXPECT_EQ(h.handle(E::presented(numberedID(1), PresentationChannel::bubble), mon(h, 9, 41)),
              Lines{"record presented water #1 system"});
    EXPECT_EQ(h.handle(E::done(numberedID(1), Src::bubble), mon(h, 9, 42)),
              (Lines{"record completed water #1 bubble", "dismiss #1 resolved"}));
    EXPECT_EQ(h.handle(E::tick(), mon(h, 9, 47)), Lines{"present stretch #6"}) << "the next showing gets a new id";
}

TEST(ReminderScheduler, LockingDropsTheSnoozeAndItsOccurrence) {
    SchedulerHarness h;
    showWater(h);
    h.handle(E::snoozed(numberedID(1), Src::bubble), mon(h, 9, 31));
    EXPECT_EQ(h.handle(E::locked(), mon(h, 9, 35)), Lines{});
    EXPECT_EQ(h.scheduler.nextWakeup(mon(h, 9, 35)), mon(h, 18)) << "no due time is offered while locked";
    EXPECT_EQ(h.handle(E::tick(), mon(h, 9, 50)), Lines{}) << "stretch is due but the screen is locked";
    EXPECT_EQ(h.handle(E::unlocked(), mon(h, 9, 51)), Lines{});
    // Unlocking restarts the interval: 9:51 plus 30 minutes. Had the snooze survived, water would
    // have been due at 9:41 and come back as #1; instead it takes the next free id, #4.
    EXPECT_EQ(dueOf(h, ReminderKind::water, mon(h, 9, 51)), mon(h, 10, 21));
    EXPECT_EQ(h.handle(E::tick(), mon(h, 10, 21)), Lines{"present water #4"});
}

TEST(ReminderScheduler, SignalsAgainstTheActiveReminder) {
    // The signals fall into two groups. Lock, sleep, hold and pause end the reminder and keep due
    // times; a clock change, waking, unlocking and the end of idle also restart the intervals. The
    // start of idle does neither. A reported showing ends with an interrupted record, a pending
    // one with just a cancelled dismissal.
    struct Case {
        const char* rule;
        SchedulerEvent event;
        bool reported;
        Lines effects;
        std::optional<Date> waterDue;  // after the event, at 9:30:50
    };
    SchedulerHarness clock;
    const Date kept = mon(clock, 9, 35);  // water's 9:30 held back by the gap of the 9:30 showing
    const Date keptPending = mon(clock, 9, 30);  // a showing never reported starts no gap
    const Date restarted = mon(clock, 10, 0, 50);  // 9:30:50 plus 30 minutes
    const Lines interrupted{"record interrupted water #1 system", "dismiss #1 interrupted"};
    const Lines cancelled{"dismiss #1 cancelled"};
    const Case cases[] = {
        {"lock interrupts a shown reminder, keeping due times", E::locked(), true, interrupted, kept},
        {"lock cancels a pending one without a record", E::locked(), false, cancelled, keptPending},
        {"sleep interrupts", E::willSleep(), true, interrupted, kept},
        {"sleep cancels a pending one", E::willSleep(), false, cancelled, keptPending},
        {"a hold interrupts", E::holdBegan(), true, interrupted, kept},
        {"a hold cancels a pending one", E::holdBegan(), false, cancelled, keptPending},
        {"a pause interrupts", E::pause(mon(clock, 11)), true, interrupted, kept},
        {"idle keeps the reminder, whose due time is its own", E::idleBegan(), true, {}, keptPending},
        {"a clock change restarts every interval", E::clockChanged(), true, interrupted, restarted},
        {"waking restarts every interval", E::didWake(), true, interrupted, restarted},
        {"unlocking restarts every interval", E::unlocked(), true, interrupted, restarted},
        {"the end of idle restarts every interval", E::idleEnded(), false, cancelled, restarted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The signal comes 50 seconds after the showing. A 30-second bubble would already be over,
        // so the time-out is switched off.
        SchedulerHarness h(withBubble(BubbleDuration::untilDismissed));
        showWater(h, c.reported);
        const Date now = mon(h, 9, 30, 50);
        EXPECT_EQ(h.handle(c.event, now), c.effects);
        EXPECT_EQ(dueOf(h, ReminderKind::water, now), c.waterDue);
    }
}

// A pause blocks reminders without touching the stored times, but drops a snooze. Water therefore
// falls back from the snoozed 9:41 to its earlier 9:30, reported as 9:35 because of the gap.
TEST(ReminderScheduler, PauseKeepsDueTimesAndItsEndRestartsThem) {
    SchedulerHarness h;
    showWater(h);
    h.handle(E::snoozed(numberedID(1), Src::bubble), mon(h, 9, 31));
    EXPECT_EQ(h.handle(E::pause(mon(h, 10, 30)), mon(h, 9, 32)), Lines{});
    auto snapshot = h.scheduler.snapshot(mon(h, 9, 40));
    EXPECT_EQ(snapshot.pausedUntil, mon(h, 10, 30));
    // The snooze is dropped; the kept due times are still reported.
    EXPECT_EQ(snapshot.dueTimes.at(ReminderKind::water), mon(h, 9, 35));
    EXPECT_EQ(snapshot.dueTimes.at(ReminderKind::stretch), mon(h, 9, 45));
    // Water has been due since 9:35, but nothing may be shown before the pause is over, so its end
    // is the next wake-up.
    EXPECT_EQ(h.scheduler.nextWakeup(mon(h, 9, 40)), mon(h, 10, 30));
    EXPECT_EQ(h.handle(E::tick(), mon(h, 10)), Lines{});

    // This tick lifts the pause and restarts the intervals in one pass. The overdue kinds
    // therefore do not all come up at 10:30; water waits until 11:00.
    EXPECT_EQ(h.handle(E::tick(), mon(h, 10, 30)), Lines{});
    EXPECT_EQ(h.scheduler.pausedUntil(), std::nullopt);
    EXPECT_EQ(dueOf(h, ReminderKind::water, mon(h, 10, 30)), mon(h, 11));
    EXPECT_EQ(dueOf(h, ReminderKind::stand, mon(h, 10, 30)), mon(h, 11, 30));
}

TEST(ReminderScheduler, PauseEndsByResumeOrAtOnceWhenAlreadyPast) {
    SchedulerHarness h;
    h.handle(E::launched(), mon(h, 9));
    h.handle(E::pause(mon(h, 12)), mon(h, 9, 10));
    EXPECT_EQ(h.handle(E::resume(), mon(h, 9, 40)), Lines{});
    EXPECT_EQ(h.scheduler.pausedUntil(), std::nullopt);
    // Resuming restarts the intervals too: water's 9:30 passed during the pause, and it is now due
    // 30 minutes after 9:40.
    EXPECT_EQ(dueOf(h, ReminderKind::water, mon(h, 9, 40)), mon(h, 10, 10));

    // The end at 9:50 already lies behind the current 10:00. Lifting the pause still counts as a
    // pause ending, so water restarts to 10:30.
    EXPECT_EQ(h.handle(E::pause(mon(h, 9, 50)), mon(h, 10)), Lines{});
    EXPECT_EQ(h.scheduler.pausedUntil(), std::nullopt) << "a pause already over is lifted in the same call";
    EXPECT_EQ(dueOf(h, ReminderKind::water, mon(h, 10)), mon(h, 10, 30));
}

// The scheduler takes the pause from the schedule when it is built and from then on keeps its own.
// A later schedule is stored whole, including its pausedUntil, but neither a different value nor
// an empty one moves or lifts the running pause.
TEST(ReminderScheduler, ThePauseFollowsTheScheduleOnlyAtConstruction) {
    WorkSchedule schedule;
    // The date is needed before the harness under test can be built, so a second harness provides
    // it.
    SchedulerHarness probe;
    schedule.pausedUntil = mon(probe, 11);
    SchedulerHarness h({}, schedule);
    EXPECT_EQ(h.scheduler.pausedUntil(), mon(h, 11));
    h.handle(E::launched(), mon(h, 9));
    WorkSchedule changed = schedule;
    changed.pausedUntil = mon(h, 15);
    h.handle(E::settingsChanged({}, changed), mon(h, 9, 5));
    EXPECT_EQ(h.scheduler.pausedUntil(), mon(h, 11));
    EXPECT_EQ(h.scheduler.schedule(), changed);
    changed.pausedUntil.reset();
    h.handle(E::settingsChanged({}, changed), mon(h, 9, 6));
    EXPECT_EQ(h.scheduler.pausedUntil(), mon(h, 11));
}

TEST(ReminderScheduler, IdleBlocksNewShowingsButTheShownOneStillTimesOut) {
    SchedulerHarness h;
    showWater(h);
    EXPECT_EQ(h.handle(E::idleBegan(), mon(h, 9, 30, 10)), Lines{});
    EXPECT_EQ(h.scheduler.snapshot(mon(h, 9, 30, 10)).active, (ReminderOccurrence{numberedID(1), ReminderKind::water}));
    // Idle holds back new reminders only. The bubble still runs out after its 30 seconds, is
    // recorded as missed and restarts water from 9:30:30.
    EXPECT_EQ(h.handle(E::tick(), mon(h, 9, 30, 30)), (Lines{"record missed water #1 system", "dismiss #1 timedOut"}));
    EXPECT_EQ(dueOf(h, ReminderKind::water, mon(h, 9, 30, 30)), mon(h, 10, 0, 30));
    EXPECT_EQ(h.scheduler.nextWakeup(mon(h, 9, 30, 30)), mon(h, 18));
    EXPECT_EQ(h.handle(E::tick(), mon(h, 9, 50)), Lines{}) << "stretch is due but the user is away";
    EXPECT_EQ(h.handle(E::idleEnded(), mon(h, 9, 55)), Lines{});
    // The end of idle restarts the intervals at 9:55, so stretch, overdue since 9:45, waits
    // another 45 minutes. Water is first again, at 10:25.
    EXPECT_EQ(dueOf(h, ReminderKind::stretch, mon(h, 9, 55)), mon(h, 10, 40));
    EXPECT_EQ(h.handle(E::tick(), mon(h, 10, 25)), Lines{"present water #4"});
}

// Waking or unlocking can arrive without a separate end of idle. If idle stayed set, the tick at
// 9:43, when water is due after its restart at 9:13, would present nothing.
TEST(ReminderScheduler, WakingAndUnlockingAlsoEndIdle) {
    for (const auto& wake : {E::didWake(), E::unlocked()}) {
        SCOPED_TRACE(wake.name().toStdString());
        SchedulerHarness h;
        h.handle(E::launched(), mon(h, 9));
        h.handle(E::idleBegan(), mon(h, 9, 10));
        h.handle(wake, mon(h, 9, 13));
        EXPECT_EQ(h.handle(E::tick(), mon(h, 9, 43)), Lines{"present water #1"});
    }
}

// A hold differs from a pause in two ways: the snooze survives it, and its end does not restart
// the intervals. Overdue reminders therefore go out at once, in the very call that ends the hold,
// with no tick needed.
TEST(ReminderScheduler, AHoldKeepsDueTimesAndSnoozesAndEndsWithoutANewInterval) {
    SchedulerHarness h;
    showWater(h);
    h.handle(E::snoozed(numberedID(1), Src::bubble), mon(h, 9, 31));
    EXPECT_EQ(h.handle(E::holdBegan(), mon(h, 9, 35)), Lines{});
    EXPECT_TRUE(h.scheduler.isHolding());
    EXPECT_EQ(h.handle(E::tick(), mon(h, 10)), Lines{});
    EXPECT_EQ(h.scheduler.nextWakeup(mon(h, 10)), mon(h, 18));
    // Everything came due during the hold: the snoozed water, with its occurrence, goes first.
    EXPECT_EQ(h.handle(E::holdEnded(), mon(h, 10, 30)), Lines{"present water #1"});
    h.handle(E::presented(numberedID(1), PresentationChannel::bubble), mon(h, 10, 30));
    h.handle(E::done(numberedID(1), Src::bubble), mon(h, 10, 31));
    // Water was shown again at 10:30, so the gap holds the overdue stretch until 10:35. Its id
    // follows two occurrences' worth of records for #1: #2 and #3 before the hold, #4 and #5
    // after.
    EXPECT_EQ(h.handle(E::tick(), mon(h, 10, 35)), Lines{"present stretch #6"});
}

TEST(ReminderScheduler, EarlyCompletionOfAnotherKindLeavesTheShownOneAndRestartsTheGap) {
    SchedulerHarness h(withBubble(BubbleDuration::untilDismissed));
    showWater(h);
    // The raw effects are needed because the text form shows the occurrence id but not the
    // record's own id. The size is asserted first, since indexing an empty result would be
    // undefined.
    const auto effects = h.raw(E::completedEarly(ReminderKind::stand, Src::menu), mon(h, 9, 32));
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(describe(effects[0]), "record completed stand #3 menu");
    EXPECT_EQ(effects[0].asRecord()->event.eventID, numberedID(4)) << "the occurrence id is drawn first";
    EXPECT_EQ(h.scheduler.snapshot(mon(h, 9, 32)).active, (ReminderOccurrence{numberedID(1), ReminderKind::water}));
    EXPECT_EQ(dueOf(h, ReminderKind::stand, mon(h, 9, 32)), mon(h, 10, 32));

    // Water, due at 9:30, waits for the gap an early completion starts.
    SchedulerHarness g;
    g.handle(E::launched(), mon(g, 9));
    EXPECT_EQ(g.handle(E::completedEarly(ReminderKind::stretch, Src::menu), mon(g, 9, 29)),
              Lines{"record completed stretch #1 menu"});
    EXPECT_EQ(g.handle(E::tick(), mon(g, 9, 30)), Lines{});
    // The completion at 9:29 counts like a showing for the gap, so five minutes lead to 9:34
    // although water is due at 9:30.
    EXPECT_EQ(g.scheduler.nextWakeup(mon(g, 9, 30)), mon(g, 9, 34));
    EXPECT_EQ(g.handle(E::tick(), mon(g, 9, 34)), Lines{"present water #3"});
}

// A disabled kind cannot be completed early: no record is written and no id is drawn, so water
// still gets #1.
TEST(ReminderScheduler, EarlyCompletionOfADisabledKindIsIgnored) {
    ReminderSettings settings;
    settings.stand.enabled = false;
    SchedulerHarness h(settings);
    h.handle(E::launched(), mon(h, 9));
    EXPECT_EQ(h.handle(E::completedEarly(ReminderKind::stand, Src::menu), mon(h, 9, 10)), Lines{});
    EXPECT_EQ(h.handle(E::tick(), mon(h, 9, 30)), Lines{"present water #1"}) << "no gap was started";
    EXPECT_EQ(dueOf(h, ReminderKind::stand, mon(h, 9, 30)), std::nullopt);
}

// The schedule and settings arrive as a whole, and the scheduler must work out what differs. A
// kind whose own settings changed restarts from 9:31: water to 10:01, stand with 90 minutes to
// 11:01. Others keep their times. If the shown kind changed, its reminder ends with an interrupted
// record but a cancelled dismissal.
TEST(ReminderScheduler, SettingsChangesRetimeOnlyTheKindsThatChanged) {
    struct Case {
        const char* rule;
        std::function<void(ReminderSettings&, WorkSchedule&)> change;
        Lines effects;
        std::optional<Date> water, stretch, stand;  // due after the change at 9:31
    };
    SchedulerHarness clock;
    // While a reminder is active no gap applies to the due times.
    const Date waterKept = mon(clock, 9, 30), stretchKept = mon(clock, 9, 45), standKept = mon(clock, 10);
    const Lines cancelled{"record interrupted water #1 system", "dismiss #1 cancelled"};
    const Case cases[] = {
        {"the shown kind's goal alone ends it", [](auto& s, auto&) { s.water.dailyGoal = 6; }, cancelled,
         mon(clock, 10, 1), stretchKept, standKept},
        {"disabling the shown kind ends it", [](auto& s, auto&) { s.water.enabled = false; }, cancelled, std::nullopt,
         stretchKept, standKept},
        {"another kind's interval retimes that kind only", [](auto& s, auto&) { s.stand.intervalMinutes = 90; }, {},
         waterKept, stretchKept, mon(clock, 11, 1)},
        {"the snooze length changes no timing", [](auto& s, auto&) { s.snoozeMinutes = 20; }, {}, waterKept,
         stretchKept, standKept},
        {"sound, notifications and bubble length change no timing",
         [](auto& s, auto&) {
             s.playsSound = false;
             s.notificationsEnabled = true;
             s.bubbleDuration = BubbleDuration::seconds60;
         },
         {}, waterKept, stretchKept, standKept},
        {"working hours that still include now change no timing",
         [](auto&, auto& w) { w.days[1] = WorkDay{true, 480, 1020}; }, {}, waterKept, stretchKept, standKept},
        {"working hours that exclude now end the day",
         [](auto&, auto& w) { w.days[1] = WorkDay{true, 600, 1020}; },
         {"record interrupted water #1 system", "dismiss #1 interrupted"}, std::nullopt, std::nullopt, std::nullopt},
        {"a kind changed with working hours that exclude now has no due time",
         [](auto& s, auto& w) {
             s.stretch.intervalMinutes = 20;
             // Working hours are minutes after midnight, and day 1 is Monday: 600 is 10:00 and
             // 1020 is 17:00. At 9:31 the day has not begun, so stretch's new interval, which
             // would give 9:51, must not leave a due time behind.
             w.days[1] = WorkDay{true, 600, 1020};
         },
         {"record interrupted water #1 system", "dismiss #1 interrupted"}, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Shown until answered, so that only the change can end it.
        const ReminderSettings base = withBubble(BubbleDuration::untilDismissed);
        SchedulerHarness h(base);
        showWater(h);
        // Starting from the same base as the harness keeps the difference down to what the row
        // changes. Default settings would also alter the bubble duration.
        ReminderSettings settings = base;
        WorkSchedule schedule;
        c.change(settings, schedule);
        const Date now = mon(h, 9, 31);
        EXPECT_EQ(h.handle(E::settingsChanged(settings, schedule), now), c.effects);
        EXPECT_EQ(h.scheduler.settings(), settings);
        EXPECT_EQ(dueOf(h, ReminderKind::water, now), c.water);
        EXPECT_EQ(dueOf(h, ReminderKind::stretch, now), c.stretch);
        EXPECT_EQ(dueOf(h, ReminderKind::stand, now), c.stand);
    }
}

// Before launch new settings are stored without starting an interval, so there is nothing to
// report until launch. The launch at 9:01 then uses the stored 15 minutes, giving 9:16.
TEST(ReminderScheduler, SettingsBeforeLaunchChangeNoTiming) {
    SchedulerHarness h;
    ReminderSettings settings;
    settings.water.intervalMinutes = 15;
    EXPECT_EQ(h.handle(E::settingsChanged(settings, {}), mon(h, 9)), Lines{});
    EXPECT_TRUE(h.scheduler.snapshot(mon(h, 9)).dueTimes.empty());
    h.handle(E::launched(), mon(h, 9, 1));
    EXPECT_EQ(dueOf(h, ReminderKind::water, mon(h, 9, 1)), mon(h, 9, 16));
}

TEST(ReminderScheduler, LeavingAndEnteringWorkingHours) {
    SchedulerHarness h(withBubble(BubbleDuration::untilDismissed));
    h.handle(E::launched(), mon(h, 17));
    EXPECT_EQ(h.handle(E::tick(), mon(h, 17, 30)), Lines{"present water #1"});
    h.handle(E::presented(numberedID(1), PresentationChannel::bubble), mon(h, 17, 30));
    EXPECT_EQ(h.handle(E::tick(), mon(h, 17, 59, 59)), Lines{});
    // The end of the working day is exclusive: 17:59:59 still belongs to it and 18:00 does not.
    // Leaving it ends even a bubble that has no time-out, and clears the due times.
    EXPECT_EQ(h.handle(E::tick(), mon(h, 18)),
              (Lines{"record interrupted water #1 system", "dismiss #1 interrupted"}));
    EXPECT_TRUE(h.scheduler.snapshot(mon(h, 18)).dueTimes.empty());
    EXPECT_FALSE(h.scheduler.snapshot(mon(h, 18)).isWithinWorkingHours);
    const Date tomorrow = h.at(2026, 6, 2, 9);
    EXPECT_EQ(h.scheduler.nextWakeup(mon(h, 18)), tomorrow);
    // Answers after the day ended refer to nothing.
    EXPECT_EQ(h.handle(E::done(numberedID(1), Src::bubble), mon(h, 18, 1)), Lines{});
    // A clock change restarts intervals during working hours. At 20:00 it must leave the due times
    // empty, or a reminder could be pending for the evening.
    EXPECT_EQ(h.handle(E::clockChanged(), mon(h, 20)), Lines{});
    EXPECT_TRUE(h.scheduler.snapshot(mon(h, 20)).dueTimes.empty());

    // The first tick of the new day presents nothing; it starts fresh intervals counted from 9:00,
    // so water is due at 9:30 and stand at 10:00.
    EXPECT_EQ(h.handle(E::tick(), tomorrow), Lines{});
    EXPECT_EQ(dueOf(h, ReminderKind::water, tomorrow), tomorrow + 1800);
    EXPECT_EQ(dueOf(h, ReminderKind::stand, tomorrow), tomorrow + 3600);
}

TEST(ReminderScheduler, OvernightWindowCoversTheEarlyHoursOfADayOff) {
    // Friday 22:00 to 06:00, Saturday off; 2026-06-06 is a Saturday.
    WorkSchedule schedule;
    // Days count from Sunday as 0, so 5 is Friday. The window runs from minute 1320, 22:00, to
    // minute 360, 06:00; an end before the start means the next morning.
    schedule.days[5] = WorkDay{true, 1320, 360};
    schedule.days[6].enabled = false;
    SchedulerHarness h(withBubble(BubbleDuration::untilDismissed), schedule);
    // Saturday 03:00 belongs to the window that began on Friday evening. Looking up Saturday alone
    // would find a day off and no working hours.
    const Date three = h.at(2026, 6, 6, 3);
    h.handle(E::launched(), three);
    EXPECT_TRUE(h.scheduler.snapshot(three).isWithinWorkingHours);
    EXPECT_EQ(h.handle(E::tick(), three + 1800), Lines{"present water #1"});
    h.handle(E::presented(numberedID(1), PresentationChannel::bubble), three + 1800);
    EXPECT_EQ(h.scheduler.nextWakeup(three + 1800), h.at(2026, 6, 6, 6));
    EXPECT_EQ(h.handle(E::tick(), h.at(2026, 6, 6, 6)),
              (Lines{"record interrupted water #1 system", "dismiss #1 interrupted"}));
    EXPECT_EQ(h.scheduler.nextWakeup(h.at(2026, 6, 6, 6)), h.at(2026, 6, 7, 9)) << "Sunday's start";
}

// Intervals are lengths of real time, while window ends are local clock times. From 01:45 to 06:00
// the clock shows 4 hours 15 minutes, but 3 hours 15 pass in spring and 5 hours 15 in autumn. A
// due time worked out on the clock face would be an hour off on such a night.
TEST(ReminderScheduler, DueTimesAreRealIntervalsAcrossClockChangeNights) {
    struct Case {
        const char* rule;
        int month, saturday;
        int launchHour, launchMinute;
        Date waterDue;        // 30 real minutes after the launch, in local time
        double windowLength;  // real seconds from the launch to the end of the window at 06:00
    };
    SchedulerHarness clock;
    const Case cases[] = {
        {"spring forward: 01:45 plus 30 minutes is 03:15", 3, 28, 1, 45, clock.at(2026, 3, 29, 3, 15),
         3 * 3600 + 15 * 60},
        {"fall back: 01:45 plus 30 minutes is the first 02:15", 10, 24, 1, 45, clock.at(2026, 10, 25, 2, 15),
         5 * 3600 + 15 * 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        WorkSchedule schedule;
        schedule.days[6] = WorkDay{true, 1320, 360};  // Saturday 22:00 to Sunday 06:00
        // With Sunday off, no later window opens that day, so after 06:00 the due times must be
        // empty.
        schedule.days[0].enabled = false;
        SchedulerHarness h(withBubble(BubbleDuration::untilDismissed), schedule);
        // The table names the Saturday on which the window starts. The launch falls in its early
        // hours on the next date, which is the night the clocks change.
        const Date launch = h.at(2026, c.month, c.saturday + 1, c.launchHour, c.launchMinute);
        h.handle(E::launched(), launch);
        EXPECT_EQ(dueOf(h, ReminderKind::water, launch), launch + 1800);
        // On the autumn night 02:15 comes twice, 30 and 90 real minutes after 01:45. This check
        // relies on the harness choosing the first.
        EXPECT_EQ(launch + 1800, c.waterDue);
        const Date end = h.at(2026, c.month, c.saturday + 1, 6);
        EXPECT_EQ(end - launch, c.windowLength);
        EXPECT_EQ(h.handle(E::tick(), launch + 1800), Lines{"present water #1"});
        h.handle(E::presented(numberedID(1), PresentationChannel::bubble), launch + 1800);
        EXPECT_EQ(h.scheduler.nextWakeup(launch + 1800), end);
        EXPECT_EQ(h.handle(E::tick(), end - 1), Lines{});
        EXPECT_TRUE(h.scheduler.snapshot(end - 1).isWithinWorkingHours);
        EXPECT_EQ(h.handle(E::tick(), end), (Lines{"record interrupted water #1 system", "dismiss #1 interrupted"}));
        EXPECT_TRUE(h.scheduler.snapshot(end).dueTimes.empty());
    }

    // The whole night: 7 real hours in spring, 9 in autumn.
    WorkSchedule schedule;
    schedule.days[6] = WorkDay{true, 1320, 360};
    // On the clock 22:00 to 06:00 is eight hours; the skipped or repeated hour makes it seven or
    // nine. The window is asked for by the day on which it starts.
    EXPECT_EQ(schedule.window(clock.at(2026, 3, 28, 0), clock.calendar)->end - clock.at(2026, 3, 28, 22), 7 * 3600.0);
    EXPECT_EQ(schedule.window(clock.at(2026, 10, 24, 0), clock.calendar)->end - clock.at(2026, 10, 24, 22), 9 * 3600.0);
}

TEST(ReminderScheduler, AWindowStartingInTheSkippedHourBeginsWhenClocksResume) {
    WorkSchedule schedule;
    schedule.days[0] = WorkDay{true, 150, 720};  // Sunday 02:30 to 12:00; 2026-03-29 skips 02:00 to 03:00
    SchedulerHarness h({}, schedule);
    h.handle(E::launched(), h.at(2026, 3, 29, 1));
    // Minute 150 is 02:30, which does not exist on this date. The window opens at 03:00, the first
    // moment after the skipped hour, and not at 03:30, and water's 30 minutes count from there.
    const Date start = h.at(2026, 3, 29, 3);
    EXPECT_EQ(h.scheduler.nextWakeup(h.at(2026, 3, 29, 1)), start);
    EXPECT_EQ(h.handle(E::tick(), start), Lines{});
    EXPECT_EQ(dueOf(h, ReminderKind::water, start), h.at(2026, 3, 29, 3, 30));
}

TEST(ReminderScheduler, AClockChangeClearsTheGap) {
    ReminderSettings settings;
    settings.water.intervalMinutes = 1;  // the scheduler takes settings as given
    SchedulerHarness h(settings);
    h.handle(E::launched(), mon(h, 9));
    EXPECT_EQ(h.handle(E::tick(), mon(h, 9, 1)), Lines{"present water #1"});
    h.handle(E::presented(numberedID(1), PresentationChannel::bubble), mon(h, 9, 1));
    h.handle(E::done(numberedID(1), Src::bubble), mon(h, 9, 1, 10));
    EXPECT_EQ(h.handle(E::tick(), mon(h, 9, 2, 10)), Lines{}) << "held by the gap until 9:06";
    // Water restarts to 9:04, which is still inside the gap from the 9:01 showing. It can be
    // presented then only because the clock change also discards the time of that showing.
    h.handle(E::clockChanged(), mon(h, 9, 3));
    EXPECT_EQ(h.handle(E::tick(), mon(h, 9, 4)), Lines{"present water #4"});
}

TEST(ReminderScheduler, ALastShowingInTheFutureImposesNoGap) {
    ReminderSettings settings;
    settings.water.intervalMinutes = 1;
    SchedulerHarness h(settings);
    h.handle(E::launched(), mon(h, 9));
    h.handle(E::tick(), mon(h, 9, 1));
    h.handle(E::presented(numberedID(1), PresentationChannel::bubble), mon(h, 9, 1));
    h.handle(E::done(numberedID(1), Src::bubble), mon(h, 9, 1));
    // Water is due 9:02; the gap holds it until 9:06 unless the clock reads earlier than 9:01.
    EXPECT_EQ(dueOf(h, ReminderKind::water, mon(h, 9, 3)), mon(h, 9, 6));
    // Asked at 9:00, the showing at 9:01 lies ahead, as after a clock set back, so its gap is
    // ignored and the plain due time of 9:02 is reported. Otherwise a clock set back by hours
    // would hold reminders until it caught up again.
    EXPECT_EQ(dueOf(h, ReminderKind::water, mon(h, 9, 0)), mon(h, 9, 2));
    EXPECT_EQ(h.scheduler.nextWakeup(mon(h, 9, 0)), mon(h, 9, 2));
}

TEST(ReminderScheduler, ScheduleWithoutWindowsOrKinds) {
    WorkSchedule closed;
    for (auto& day : closed.days) day.enabled = false;
    SchedulerHarness h({}, closed);
    h.handle(E::launched(), mon(h, 10));
    EXPECT_TRUE(h.scheduler.snapshot(mon(h, 10)).dueTimes.empty());
    // With no working day in the schedule there is no window start or end to wake for. The end of
    // a pause is still offered, as the check after the pause shows.
    EXPECT_EQ(h.scheduler.nextWakeup(mon(h, 10)), std::nullopt);
    h.handle(E::pause(mon(h, 12)), mon(h, 10));
    EXPECT_EQ(h.scheduler.nextWakeup(mon(h, 10)), mon(h, 12));

    ReminderSettings none;
    for (auto kind : ReminderKinds::allCases) {
        auto s = none[kind];
        s.enabled = false;
        none.set(kind, s);
    }
    SchedulerHarness quiet(none);
    quiet.handle(E::launched(), mon(quiet, 9));
    // With all kinds disabled the end of the working day remains a wake-up, since leaving working
    // hours is handled apart from due times.
    EXPECT_EQ(quiet.scheduler.nextWakeup(mon(quiet, 9)), mon(quiet, 18));
    EXPECT_EQ(quiet.handle(E::tick(), mon(quiet, 12)), Lines{});
}

}  // namespace
