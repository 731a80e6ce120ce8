/*
 * Checks which reminder events a wrap-up counts and when it is due. WrapUpPolicy first picks a
 * work window that has ended, then counts over a span that depends on its kind: an overnight
 * window counts from its start up to now, a day window counts the whole calendar day. The counts
 * then go into isDue together with the schedule and the day of the last showing. Both steps take
 * the current time and the time zone as arguments, so the tests use fixed Berlin times and need no
 * real clock.
 */
#include "Bubbles/WrapUpPolicy.h"

#include "Reminders/EventFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::berlin;
using whiskerly::testing::localTime;

namespace {

ReminderEvent wrapUpEvent(ReminderKind kind, ReminderAction action, Date at) {
    return whiskerly::testing::historyEvent(kind, action, at);
}

// Every day off, then the given local days worked from `start` to `end` minutes.
struct WorkedDay {
    // Only the weekday of this date reaches the schedule, so the window repeats weekly and two
    // dates on the same weekday would overwrite each other.
    QDate day;
    qint64 start;
    // An end at or before the start means the window runs into the next day: 22 * 60 = 1320 to 6 *
    // 60 = 360 is 22:00 to 06:00.
    qint64 end;
};

WorkSchedule scheduleWorking(std::initializer_list<WorkedDay> worked) {
    WorkSchedule schedule;
    for (auto& day : schedule.days) day.enabled = false;
    for (const auto& w : worked)
        schedule.days[std::size_t(Calendar::weekdayFromQt(w.day.dayOfWeek()) - 1)] = {true, w.start, w.end};
    return schedule;
}

TEST(WrapUpPolicy, AnOvernightWindowCountsFromItsStartUpToNow) {
    struct Case {
        const char* rule;
        QDate evening;  // the window runs 22:00 that evening to 06:00 the next morning
    };
    // The clock changes make the time from 22:00 to 06:30 last 7.5 or 9.5 hours where an ordinary
    // night has 8.5. Going back a fixed 8.5 hours would start at 21:00 in spring and let the 21:59
    // event in, and at 23:00 in autumn and lose the one at 22:00. The start must therefore come
    // from local time.
    const Case cases[] = {
        {"an ordinary night", QDate(2026, 12, 14)},
        {"the night the clocks go forward", QDate(2026, 3, 28)},
        {"the night the clocks go back", QDate(2026, 10, 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const QDate evening = c.evening;
        const QDate morning = evening.addDays(1);
        const auto at = [&](QDate day, int hour, int minute) {
            return localTime(berlin, day.year(), day.month(), day.day(), hour, minute);
        };
        const Date now = at(morning, 6, 30);
        const std::vector<ReminderEvent> events{
            wrapUpEvent(ReminderKind::stand, ReminderAction::completed, at(morning, 6, 31)),  // after now
            wrapUpEvent(ReminderKind::stand, ReminderAction::completed, at(evening, 21, 59)),  // before the start
            wrapUpEvent(ReminderKind::stand, ReminderAction::completed, at(evening, 22, 0)),   // the start itself
            wrapUpEvent(ReminderKind::water, ReminderAction::completed, at(morning, 3, 0)),
            wrapUpEvent(ReminderKind::water, ReminderAction::skipped, at(morning, 3, 30)),
            wrapUpEvent(ReminderKind::stretch, ReminderAction::missed, at(morning, 4, 0)),
            wrapUpEvent(ReminderKind::stretch, ReminderAction::completed, now),  // now itself
        };
        const auto schedule = scheduleWorking({{evening, 22 * 60, 6 * 60}});
        const auto counts = WrapUpPolicy::counts(events, now, schedule, berlin);
        // The fields are stand, stretch, water, missed and focus sessions. Both ends of the span
        // are included, so the stand at 22:00 and the stretch at 06:30 count, though the window
        // itself closed at 06:00. The skipped water adds to no field.
        EXPECT_EQ(counts, (WrapUpCounts{1, 1, 1, 1, 0}));
        EXPECT_TRUE(WrapUpPolicy::isDue(now, schedule, std::nullopt, counts, berlin));
    }
}

TEST(WrapUpPolicy, ADayWindowCountsTheWholeDay) {
    const QDate tuesday(2026, 12, 15);
    const auto schedule = scheduleWorking({{tuesday, 9 * 60, 17 * 60}});
    const std::vector<ReminderEvent> events{
        wrapUpEvent(ReminderKind::stand, ReminderAction::completed, localTime(berlin, 2026, 12, 14, 23, 0)),
        wrapUpEvent(ReminderKind::stand, ReminderAction::completed, localTime(berlin, 2026, 12, 15, 8, 0)),
        wrapUpEvent(ReminderKind::water, ReminderAction::completed, localTime(berlin, 2026, 12, 15, 17, 20)),
        wrapUpEvent(ReminderKind::water, ReminderAction::missed, localTime(berlin, 2026, 12, 15, 23, 59)),
        wrapUpEvent(ReminderKind::stretch, ReminderAction::completed, localTime(berlin, 2026, 12, 16, 0, 0)),
    };
    // The day runs from midnight up to but not including the next midnight. The stand at 08:00
    // counts although work starts at 09:00, and the miss at 23:59 counts although it lies after
    // now; 00:00 on the 16th is already out.
    EXPECT_EQ(WrapUpPolicy::counts(events, localTime(berlin, 2026, 12, 15, 17, 30), schedule, berlin),
              (WrapUpCounts{1, 0, 1, 1, 0}));
    // Without a schedule the calendar day of the given time is counted, even at noon.
    EXPECT_EQ(WrapUpPolicy::counts(events, localTime(berlin, 2026, 12, 15, 12, 0), berlin),
              (WrapUpCounts{1, 0, 1, 1, 0}));
}

TEST(WrapUpPolicy, TheLaterEndedWindowDecidesAndEqualEndsGoToYesterday) {
    const QDate monday(2026, 12, 14);
    const QDate tuesday(2026, 12, 15);
    const std::vector<ReminderEvent> events{
        wrapUpEvent(ReminderKind::stand, ReminderAction::completed, localTime(berlin, 2026, 12, 14, 23, 0)),
        wrapUpEvent(ReminderKind::water, ReminderAction::completed, localTime(berlin, 2026, 12, 15, 8, 0)),
    };
    struct Case {
        const char* rule;
        WorkSchedule schedule;
        Date now;
        WrapUpCounts expected;
    };
    // The two events tell the spans apart. Tuesday's day holds only the water at 08:00. Last
    // night's span starts on Monday at 22:00, so it holds the stand at 23:00, and the water too
    // once now has passed 08:00. In the tie at 06:00 the stand is therefore the proof that last
    // night's window was chosen.
    const Case cases[] = {
        {"today's window ended after last night's: today's day",
         scheduleWorking({{monday, 22 * 60, 6 * 60}, {tuesday, 7 * 60, 12 * 60}}),
         localTime(berlin, 2026, 12, 15, 13, 0), {0, 0, 1, 0, 0}},
        {"today's window still running: last night's",
         scheduleWorking({{monday, 22 * 60, 6 * 60}, {tuesday, 7 * 60, 12 * 60}}),
         localTime(berlin, 2026, 12, 15, 6, 30), {1, 0, 0, 0, 0}},
        {"both end at 06:00: last night's", scheduleWorking({{monday, 22 * 60, 6 * 60}, {tuesday, 5 * 60, 6 * 60}}),
         localTime(berlin, 2026, 12, 15, 8, 30), {1, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(WrapUpPolicy::counts(events, c.now, c.schedule, berlin), c.expected);
    }
}

TEST(WrapUpPolicy, DueOnceAWindowHasEndedTodayWithABreakDone) {
    const QDate monday(2026, 12, 14);
    const QDate tuesday(2026, 12, 15);
    const auto dayShift = scheduleWorking({{tuesday, 9 * 60, 17 * 60}});
    const auto nightShift = scheduleWorking({{monday, 22 * 60, 6 * 60}});
    const WrapUpCounts oneStand{1, 0, 0, 0, 0};
    const auto tue = [](int hour, int minute) { return localTime(berlin, 2026, 12, 15, hour, minute); };
    struct Case {
        const char* rule;
        // Points to one of the two schedules above, which outlive the table.
        const WorkSchedule* schedule;
        Date now;
        std::optional<Date> lastShownDay;
        WrapUpCounts counts;
        bool expected;
    };
    // Being due takes three things: a window that ended today, no showing yet today, and at least
    // one completed stand, stretch or water break. The end minute itself is enough, so 17:00 is
    // due and 16:59 is not. A night shift belongs to the day it ends on, which makes Monday's
    // shift due on Tuesday from 06:00.
    const Case cases[] = {
        {"after the end with a break done", &dayShift, tue(17, 30), std::nullopt, oneStand, true},
        {"at the end itself", &dayShift, tue(17, 0), std::nullopt, oneStand, true},
        {"still working", &dayShift, tue(16, 59), std::nullopt, oneStand, false},
        {"before work", &dayShift, tue(8, 0), std::nullopt, oneStand, false},
        {"only water counts too", &dayShift, tue(18, 0), std::nullopt, {0, 0, 1, 0, 0}, true},
        {"missed reminders and focus sessions are no break", &dayShift, tue(18, 0), std::nullopt, {0, 0, 0, 4, 3},
         false},
        {"already shown today", &dayShift, tue(18, 0), tue(17, 5), oneStand, false},
        {"shown yesterday", &dayShift, tue(18, 0), localTime(berlin, 2026, 12, 14, 18, 0), oneStand, true},
        {"the window ended yesterday", &dayShift, localTime(berlin, 2026, 12, 16, 9, 0), std::nullopt, oneStand,
         false},
        {"a night shift ended this morning", &nightShift, tue(6, 30), std::nullopt, oneStand, true},
        {"a night shift not yet over", &nightShift, tue(5, 59), std::nullopt, oneStand, false},
        {"a day off", &nightShift, localTime(berlin, 2026, 12, 17, 18, 0), std::nullopt, oneStand, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(WrapUpPolicy::isDue(c.now, *c.schedule, c.lastShownDay, c.counts, berlin), c.expected);
    }
}

TEST(WrapUpPolicy, ADayOfOnlySkippedAndMissedRemindersIsNotDue) {
    const auto schedule = scheduleWorking({{QDate(2026, 12, 15), 9 * 60, 17 * 60}});
    const Date now = localTime(berlin, 2026, 12, 15, 17, 30);
    const std::vector<ReminderEvent> events{
        wrapUpEvent(ReminderKind::stand, ReminderAction::skipped, localTime(berlin, 2026, 12, 15, 10, 0)),
        wrapUpEvent(ReminderKind::water, ReminderAction::missed, localTime(berlin, 2026, 12, 15, 11, 0)),
        wrapUpEvent(ReminderKind::stretch, ReminderAction::presented, localTime(berlin, 2026, 12, 15, 12, 0)),
    };
    const auto counts = WrapUpPolicy::counts(events, now, schedule, berlin);
    // Of the three events only the missed one is counted; skipped and presented leave no trace. A
    // miss is no break, so the wrap-up stays away even though the window has ended.
    EXPECT_EQ(counts, (WrapUpCounts{0, 0, 0, 1, 0}));
    EXPECT_FALSE(WrapUpPolicy::isDue(now, schedule, std::nullopt, counts, berlin));
}

}  // namespace
