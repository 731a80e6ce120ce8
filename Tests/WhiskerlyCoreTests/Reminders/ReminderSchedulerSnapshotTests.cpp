/*
 * Feeds timed events to a scheduler held in a harness, then reads its snapshot and checks what the
 * snapshot reports about the active reminder, due times, pause, hold and working hours. Time
 * enters as an argument, both to the event and to the snapshot, so one state can be asked about at
 * several moments. The central distinction is between dueTimes, where the gap after a showing
 * pushes a waiting kind back, and next, which keeps the time the kind was due without that gap.
 */
#include "Reminders/ReminderScheduler.h"

#include "Reminders/SchedulerHarness.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;
using E = SchedulerEvent;

namespace {

Date onMonday(const SchedulerHarness& h, int hour, int minute = 0, int second = 0) {
    return h.at(2026, 6, 1, hour, minute, second);
}

// The arguments are minutes in the order stand, stretch, water. They share one type, so a swapped
// pair still compiles and just moves the expected times.
ReminderSettings intervals(qint64 stand, qint64 stretch, qint64 water) {
    ReminderSettings s;  // unchecked on purpose: the scheduler takes settings as given
    s.stand.intervalMinutes = stand;
    s.stretch.intervalMinutes = stretch;
    s.water.intervalMinutes = water;
    return s;
}

TEST(SchedulerSnapshot, AfterConstructionOnlyWorkingHoursAreKnown) {
    SchedulerHarness h;
    const auto atTen = h.scheduler.snapshot(onMonday(h, 10));
    EXPECT_EQ(atTen.active, std::nullopt);
    EXPECT_FALSE(atTen.activeIsPresented);
    EXPECT_EQ(atTen.next, std::nullopt);
    EXPECT_TRUE(atTen.dueTimes.empty());
    EXPECT_EQ(atTen.pausedUntil, std::nullopt);
    EXPECT_FALSE(atTen.isHolding);
    EXPECT_TRUE(atTen.isWithinWorkingHours);
    // No event came between the two snapshots, so the answer follows the time passed in: 10:00
    // lies in the default 9:00 to 18:00 day and 20:00 does not.
    EXPECT_FALSE(h.scheduler.snapshot(onMonday(h, 20)).isWithinWorkingHours);
}

TEST(SchedulerSnapshot, OnlyEnabledKindsAreReported) {
    SchedulerHarness h;
    h.handle(E::didWake(), onMonday(h, 9));  // due times before launch
    ReminderSettings noWater;
    noWater.water.enabled = false;
    // Water's 9:30 from the wake-up would be the earliest due time. With the kind disabled it is
    // left out of both dueTimes and next, which moves on to stretch: 9:00 plus 45 minutes.
    h.handle(E::settingsChanged(noWater, {}), onMonday(h, 9, 1));  // not launched: timing kept
    const auto snapshot = h.scheduler.snapshot(onMonday(h, 9, 1));
    EXPECT_EQ(snapshot.dueTimes.count(ReminderKind::water), 0u);
    EXPECT_EQ(snapshot.next, (NextReminder{ReminderKind::stretch, onMonday(h, 9, 45)}));
}

TEST(SchedulerSnapshot, TheActiveKindHasItsOwnUnclampedDueTime) {
    SchedulerHarness h(intervals(10, 45, 30));
    h.handle(E::launched(), onMonday(h, 9));
    ASSERT_EQ(h.handle(E::tick(), onMonday(h, 9, 10)), Lines{"present stand #1"});
    // Sending the present effect makes stand active at once, but it counts as presented after the
    // report that follows.
    EXPECT_FALSE(h.scheduler.snapshot(onMonday(h, 9, 10)).activeIsPresented);
    h.handle(E::presented(numberedID(1), PresentationChannel::bubble), onMonday(h, 9, 10));

    const auto snapshot = h.scheduler.snapshot(onMonday(h, 9, 11));
    EXPECT_EQ(snapshot.active, (ReminderOccurrence{numberedID(1), ReminderKind::stand}));
    EXPECT_TRUE(snapshot.activeIsPresented);
    // The active kind is passed over here: stand's 9:10 is earlier, yet next names water. Stand's
    // own entry below stays at 9:10 and is not moved to 9:15, the end of the gap.
    EXPECT_EQ(snapshot.next, (NextReminder{ReminderKind::water, onMonday(h, 9, 30)}));
    EXPECT_EQ(snapshot.dueTimes, (std::map<ReminderKind, Date>{{ReminderKind::stand, onMonday(h, 9, 10)},
                                                               {ReminderKind::stretch, onMonday(h, 9, 45)},
                                                               {ReminderKind::water, onMonday(h, 9, 30)}}));
}

TEST(SchedulerSnapshot, AfterAShowingTheGapMovesDueTimesButNotNext) {
    SchedulerHarness h(intervals(30, 30, 30));
    h.handle(E::launched(), onMonday(h, 9));
    // The wake-up came a minute late: everything was due at 9:30, stand is shown at 9:31.
    ASSERT_EQ(h.handle(E::tick(), onMonday(h, 9, 31)), Lines{"present stand #1"});
    h.handle(E::presented(numberedID(1), PresentationChannel::bubble), onMonday(h, 9, 31));
    h.handle(E::done(numberedID(1), ReminderEventSource::bubble), onMonday(h, 9, 31, 30));

    const auto snapshot = h.scheduler.snapshot(onMonday(h, 9, 31, 30));
    EXPECT_EQ(snapshot.active, std::nullopt);
    EXPECT_EQ(snapshot.next, (NextReminder{ReminderKind::stretch, onMonday(h, 9, 30)})) << "a tie goes to stretch";
    // The gap counts from the showing at 9:31, so five minutes give 9:36, while next above still
    // carries the original 9:30.
    EXPECT_EQ(snapshot.dueTimes.at(ReminderKind::stretch), onMonday(h, 9, 36));
    EXPECT_EQ(snapshot.dueTimes.at(ReminderKind::water), onMonday(h, 9, 36));
    // Stand restarts from its answer: 9:31:30 plus 30 minutes, well past the gap.
    EXPECT_EQ(snapshot.dueTimes.at(ReminderKind::stand), onMonday(h, 10, 1, 30));
}

TEST(SchedulerSnapshot, ASnoozedKindReportsItsSnoozeEndOrTheGapEnd) {
    struct Case {
        const char* rule;
        qint64 snoozeMinutes;
        Date dueTime;
        Date nextDue;
    };
    // This harness supplies dates for the table and receives no events; each case runs on a fresh
    // one.
    SchedulerHarness clock;
    const Case cases[] = {
        {"a snooze past the gap", 10, onMonday(clock, 9, 40, 10), onMonday(clock, 9, 40, 10)},
        {"a snooze inside the gap", 1, onMonday(clock, 9, 35), onMonday(clock, 9, 31, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ReminderSettings settings;
        settings.snoozeMinutes = c.snoozeMinutes;
        SchedulerHarness h(settings);
        h.handle(E::launched(), onMonday(h, 9));
        h.handle(E::tick(), onMonday(h, 9, 30));
        h.handle(E::presented(numberedID(1), PresentationChannel::bubble), onMonday(h, 9, 30));
        h.handle(E::snoozed(numberedID(1), ReminderEventSource::bubble), onMonday(h, 9, 30, 10));
        // Water was shown at 9:30, so the gap ends at 9:35. A 10-minute snooze from 9:30:10 ends
        // after that and stands in both fields; a 1-minute snooze ends at 9:31:10, which next
        // keeps while dueTimes reports 9:35.
        const auto snapshot = h.scheduler.snapshot(onMonday(h, 9, 30, 10));
        EXPECT_EQ(snapshot.dueTimes.at(ReminderKind::water), c.dueTime);
        EXPECT_EQ(snapshot.next, (NextReminder{ReminderKind::water, c.nextDue}));
    }
}

TEST(SchedulerSnapshot, HoldAndPauseAreCopied) {
    SchedulerHarness h;
    h.handle(E::launched(), onMonday(h, 9));
    h.handle(E::holdBegan(), onMonday(h, 9, 5));
    EXPECT_TRUE(h.scheduler.snapshot(onMonday(h, 9, 5)).isHolding);
    h.handle(E::pause(onMonday(h, 11)), onMonday(h, 9, 6));
    const auto snapshot = h.scheduler.snapshot(onMonday(h, 9, 6));
    EXPECT_EQ(snapshot.pausedUntil, onMonday(h, 11));
    EXPECT_EQ(snapshot.dueTimes.at(ReminderKind::water), onMonday(h, 9, 30)) << "a pause keeps the due times";
    h.handle(E::holdEnded(), onMonday(h, 9, 7));
    EXPECT_FALSE(h.scheduler.snapshot(onMonday(h, 9, 7)).isHolding);
}

}  // namespace
