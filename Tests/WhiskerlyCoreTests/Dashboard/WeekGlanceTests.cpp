/*
 * Exercises the weekly table that sets completions per habit against daily goals. build() finds
 * the calendar week around the given moment, makes one row for each goal, and fills it with day
 * counts, marks, the number done and two goals: for the whole week and for the days due so far.
 * summary() then condenses the rows into breaks and focus sessions. The dates sit around Berlin's
 * clock changes, and two calendars differ only in their first weekday, so that week borders and
 * day lengths are both put to the test.
 */
#include "Dashboard/WeekGlance.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

using Mark = WeekGlance::Mark;

// The second argument is the first weekday, where 1 is Sunday and 2 is Monday.
const Calendar glanceSundayFirst = calendarIn("Europe/Berlin", 1);
const Calendar glanceMondayFirst = calendarIn("Europe/Berlin", 2);

// Berlin in 2026: the clocks go forward on Sunday 29 March and back on Sunday 25 October.
Date spring(const Calendar& calendar, int month, int day, int hour = 12, int minute = 0) {
    // Also serves the October dates. The default hour is noon, the moment from which today counts
    // towards goalSoFar, so a test that depends on the morning must pass its own hour.
    return localTime(calendar, 2026, month, day, hour, minute);
}

const WeekGlance::Habit glanceStand = WeekGlance::Habit::reminder(ReminderKind::stand);
const WeekGlance::Habit glanceWater = WeekGlance::Habit::reminder(ReminderKind::water);
const WeekGlance::Habit glanceFocus = WeekGlance::Habit::focus();

// Monday to Friday, 9:00 to 18:00.
WorkSchedule weekdaysOnly() {
    WorkSchedule schedule;
    // Index 0 is Sunday and 6 is Saturday whatever the calendar's first weekday is. The positions
    // in WeekGlance::days do shift with it, so the two indexes must not be mixed.
    schedule.days[0].enabled = false;
    schedule.days[6].enabled = false;
    return schedule;
}

WorkSchedule noWorkingDays() {
    WorkSchedule schedule;
    for (WorkDay& day : schedule.days) day.enabled = false;
    return schedule;
}

TEST(WeekGlance, TheWeekStartsOnTheCalendarsFirstWeekdayAndItsDaysFollowTheClocks) {
    struct Case {
        const char* rule;
        const Calendar* calendar;
        Date now;
        QDate firstDay;
        std::optional<int> todayIndex;
    };
    // todayIndex is the position within the displayed week, not a weekday number: Sunday 25
    // October is 0 when weeks start on Sunday and 6 when they start on Monday.
    const Case cases[] = {
        {"Sunday first, the week opens with the 23-hour day", &glanceSundayFirst, spring(glanceSundayFirst, 4, 1),
         QDate(2026, 3, 29), 3},
        {"Monday first, the week closes with the 23-hour day", &glanceMondayFirst, spring(glanceMondayFirst, 3, 27),
         QDate(2026, 3, 23), 4},
        {"Sunday first, the 25-hour day", &glanceSundayFirst, spring(glanceSundayFirst, 10, 25, 23, 30),
         QDate(2026, 10, 25), 0},
        {"Monday first, Sunday is the last day", &glanceMondayFirst, spring(glanceMondayFirst, 10, 25, 1, 30),
         QDate(2026, 10, 19), 6},
        {"Monday first, Monday's first moment", &glanceMondayFirst, spring(glanceMondayFirst, 10, 26, 0, 0),
         QDate(2026, 10, 26), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const WeekGlance glance = WeekGlance::build(c.now, *c.calendar, WorkSchedule{}, {{glanceStand, 1}}, {}, {});
        ASSERT_EQ(glance.days.size(), 7u);
        // Day starts must come from the calendar. 24 hours after the midnight that opens 29 March
        // it is already 1:00 on Monday, and 24 hours after the one that opens 25 October it is
        // still 23:00 on Sunday.
        for (int k = 0; k < 7; ++k) EXPECT_EQ(glance.days[k], c.calendar->startOfDay(c.firstDay.addDays(k))) << k;
        EXPECT_EQ(glance.todayIndex, c.todayIndex);
        ASSERT_EQ(glance.rows.size(), 1u);
        EXPECT_EQ(glance.rows[0].marks.size(), 7u);
        EXPECT_EQ(glance.rows[0].dayCounts.size(), 7u);
    }
}

TEST(WeekGlance, CompletionsFallOnTheirLocalDayAcrossAChangeOfTheClocks) {
    // Sunday 29 March has 23 hours; its last minutes and Monday's first belong to different days.
    const Date now = spring(glanceSundayFirst, 4, 1);
    const WeekGlance::Done done{{glanceStand,
                                 {
                                     spring(glanceSundayFirst, 3, 28, 23, 59),  // the week before
                                     spring(glanceSundayFirst, 3, 29, 0, 0),
                                     spring(glanceSundayFirst, 3, 29, 3, 0),  // just after the jump
                                     spring(glanceSundayFirst, 3, 29, 23, 59),
                                     spring(glanceSundayFirst, 3, 30, 0, 0),
                                     spring(glanceSundayFirst, 4, 4, 23, 59),
                                     spring(glanceSundayFirst, 4, 5, 0, 0),  // the week after
                                 }}};
    const WeekGlance glance = WeekGlance::build(now, glanceSundayFirst, WorkSchedule{}, {{glanceStand, 4}}, done, {});
    // Three moments fall on Sunday and one on Monday. The one on Saturday 4 April counts although
    // it lies after now, and the neighbours at 23:59 on 28 March and 0:00 on 5 April fall outside
    // the week.
    EXPECT_EQ(glance.rows[0].dayCounts, (std::vector<int>{3, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(glance.rows[0].done, 5);
}

TEST(WeekGlance, EachDayTakesTheFirstMarkThatHolds) {
    // Wednesday 1 April 2026 at 14:00; the user started on Monday afternoon.
    const Date now = spring(glanceSundayFirst, 4, 1, 14);
    const WeekGlance::Done done{{glanceStand,
                                 {
                                     spring(glanceSundayFirst, 3, 29, 10),  // before the first day
                                     spring(glanceSundayFirst, 3, 31, 9),
                                     spring(glanceSundayFirst, 3, 31, 15),
                                     spring(glanceSundayFirst, 4, 1, 10),
                                     spring(glanceSundayFirst, 4, 3, 9),  // a future day (the clock was moved)
                                     spring(glanceSundayFirst, 4, 3, 10),
                                     spring(glanceSundayFirst, 4, 3, 11),
                                 }}};
    // The last argument is when the user started, Monday at 15:00. Only the days before that day
    // are exempt: Monday itself is judged and carries its full goal.
    const WeekGlance glance = WeekGlance::build(now, glanceSundayFirst, weekdaysOnly(), {{glanceStand, 2}}, done,
                                                spring(glanceSundayFirst, 3, 30, 15));
    const WeekGlance::Row& row = glance.rows[0];
    struct Case {
        const char* rule;
        int day;
        int count;
        Mark mark;
    };
    // A day before the start rests whatever its count. Otherwise the count decides first: 2 or
    // more is met and 1 is some. Only a count of zero looks at the day itself, giving none for a
    // past working day and rest for today, a future day or a day off.
    const Case cases[] = {
        {"before the first day: rest, even with a completion", 0, 1, Mark::rest},
        {"a past working day with nothing done: none", 1, 0, Mark::none},
        {"the goal reached: met", 2, 2, Mark::met},
        {"today below the goal: some", 3, 1, Mark::some},
        {"a future day with nothing: rest", 4, 0, Mark::rest},
        {"a future day is judged by its count", 5, 3, Mark::met},
        {"a day off with nothing: rest", 6, 0, Mark::rest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(row.dayCounts[c.day], c.count);
        EXPECT_EQ(row.marks[c.day], c.mark);
    }
    // The sum is 1 + 2 + 1 + 3, so completions from before the first day and from future days are
    // included although the former leave their mark at rest.
    EXPECT_EQ(row.done, 7);
    // Five working days at 2 a day make 10. By 14:00 on Wednesday three of them are due, which
    // makes 6.
    EXPECT_EQ(row.goal, 10) << "Monday to Friday count";
    EXPECT_EQ(row.goalSoFar, 6) << "Monday to today count from noon";
}

TEST(WeekGlance, TodayWithoutACompletionRestsAndAPastDayOffNeverShowsNone) {
    const Date now = spring(glanceMondayFirst, 4, 1, 17);
    const WeekGlance glance = WeekGlance::build(now, glanceMondayFirst, weekdaysOnly(), {{glanceWater, 3}}, {}, {});
    // Monday first: Mon 30 March ... Sun 5 April.
    EXPECT_EQ(glance.rows[0].marks, (std::vector<Mark>{Mark::none, Mark::none, Mark::rest, Mark::rest, Mark::rest,
                                                       Mark::rest, Mark::rest}));
    // With every day off, Monday and Tuesday are past days without a completion, the same days
    // that showed none above, and now they rest.
    const WeekGlance off = WeekGlance::build(now, glanceMondayFirst, noWorkingDays(), {{glanceWater, 3}}, {}, {});
    EXPECT_EQ(off.rows[0].marks, std::vector<Mark>(7, Mark::rest));
    // The week's goal treats zero working days as one, 1 * 3, so it stays positive. goalSoFar has
    // no such floor and may be zero.
    EXPECT_EQ(off.rows[0].goal, 3) << "no counted day is taken as one";
    EXPECT_EQ(off.rows[0].goalSoFar, 0);
}

TEST(WeekGlance, TodayJoinsTheGoalSoFarAtNoon) {
    struct Case {
        const char* rule;
        const Calendar* calendar;
        int month, day, hour, minute;
        int goalSoFar;
    };
    // At 2 a day, the completed days of this week count in full and today adds its 2 from 12:00
    // on. Noon is read from the clock: on 29 March it comes 11 hours after midnight, so elapsed
    // hours would put the step at 13:00.
    const Case cases[] = {
        {"Sunday first, Wednesday 11:59: Sunday to Tuesday", &glanceSundayFirst, 4, 1, 11, 59, 6},
        {"Sunday first, Wednesday 12:00: today as well", &glanceSundayFirst, 4, 1, 12, 0, 8},
        {"Monday first, Wednesday 11:59: Monday and Tuesday", &glanceMondayFirst, 4, 1, 11, 59, 4},
        {"Monday first, Wednesday 12:00", &glanceMondayFirst, 4, 1, 12, 0, 6},
        {"Monday first, Monday morning: yesterday was last week", &glanceMondayFirst, 3, 30, 9, 0, 0},
        {"Sunday first, the short Sunday before noon", &glanceSundayFirst, 3, 29, 11, 0, 0},
        {"Sunday first, the short Sunday from noon", &glanceSundayFirst, 3, 29, 12, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const Date now = spring(*c.calendar, c.month, c.day, c.hour, c.minute);
        const WeekGlance glance = WeekGlance::build(now, *c.calendar, WorkSchedule{}, {{glanceStand, 2}}, {}, {});
        EXPECT_EQ(glance.rows[0].goalSoFar, c.goalSoFar);
        EXPECT_EQ(glance.rows[0].goal, 14);
    }
}

TEST(WeekGlance, ADailyGoalBelowOneIsOne) {
    const Date now = spring(glanceSundayFirst, 4, 1, 14);
    const WeekGlance::Done done{{glanceStand, {spring(glanceSundayFirst, 3, 31, 9)}},
                                {glanceWater, {spring(glanceSundayFirst, 3, 31, 9)}}};
    // Goals of 0 and -3 are both raised to 1. One completion on Tuesday, index 2, therefore meets
    // the day, and the five working days add up to a goal of 5.
    const WeekGlance glance = WeekGlance::build(now, glanceSundayFirst, weekdaysOnly(),
                                                {{glanceStand, 0}, {glanceWater, -3}}, done, {});
    for (const WeekGlance::Row& row : glance.rows) {
        EXPECT_EQ(row.dailyGoal, 1);
        EXPECT_EQ(row.marks[2], Mark::met);
        EXPECT_EQ(row.goal, 5);
    }
}

TEST(WeekGlance, RowsFollowTheGoalsAndReadOnlyTheirOwnHabit) {
    const Date now = spring(glanceSundayFirst, 4, 1, 14);
    // Stretch has a completion but no goal, so it gets no row. The goals decide which rows exist
    // and in which order, while this map only supplies the counts.
    const WeekGlance::Done done{{glanceWater, {spring(glanceSundayFirst, 3, 31, 9)}},
                                {glanceFocus, {spring(glanceSundayFirst, 3, 31, 10), spring(glanceSundayFirst, 4, 1, 10)}},
                                {WeekGlance::Habit::reminder(ReminderKind::stretch), {spring(glanceSundayFirst, 3, 31, 9)}}};
    const WeekGlance glance = WeekGlance::build(now, glanceSundayFirst, WorkSchedule{},
                                                {{glanceWater, 2}, {glanceStand, 2}, {glanceFocus, 2}}, done, {});
    ASSERT_EQ(glance.rows.size(), 3u);
    EXPECT_EQ(glance.rows[0].habit, glanceWater);
    EXPECT_EQ(glance.rows[0].done, 1);
    EXPECT_EQ(glance.rows[1].habit, glanceStand);
    // A goal without an entry in the completions still gets a row, with nothing done.
    EXPECT_EQ(glance.rows[1].done, 0) << "no entry for the habit";
    EXPECT_EQ(glance.rows[2].habit, glanceFocus);
    EXPECT_EQ(glance.rows[2].done, 2);
}

TEST(WeekGlance, TheSummaryAddsTheBreakRowsAndTakesTheFirstFocusRow) {
    WeekGlance glance;
    // Built by hand, without build(), so that a habit can appear twice. The first day is set
    // because the summary takes its week start from it.
    glance.days = {spring(glanceSundayFirst, 3, 29, 0)};
    const auto row = [](WeekGlance::Habit habit, int done) {
        WeekGlance::Row r;
        r.habit = habit;
        r.done = done;
        return r;
    };
    // Breaks are the rows that are not focus, 3 + 2 = 5. The second focus row is neither added nor
    // preferred, so the sessions are 4, not 13 or 9.
    glance.rows = {row(glanceStand, 3), row(glanceFocus, 4), row(glanceWater, 2), row(glanceFocus, 9)};
    EXPECT_EQ(glance.summary(), (LastWeekSummary{spring(glanceSundayFirst, 3, 29, 0), 5, 4}));
    glance.rows = {row(glanceStand, 3), row(glanceWater, 2)};
    EXPECT_EQ(glance.summary().focusSessions, 0) << "no focus row";
    EXPECT_EQ(glance.summary().breaks, 5);
}

}  // namespace
