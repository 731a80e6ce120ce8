/*
 * Checks the figures and sentences derived from the reminder history: counts by hour, by day and
 * over a range, then the comparison, average and summary texts. The counts take a plain list of
 * events, and the hourly and daily ones also need a calendar that decides which local day and hour
 * an event belongs to. Only completed reminders count as breaks; the other actions appear in the
 * per-action counts or not at all. The texts work on bare numbers and give an empty optional when
 * there is nothing to say.
 */
#include "Today/ActivitySummary.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

const Calendar london = calendarIn("Europe/London");

// Completed is the default because it is the action the break counts look for; other actions are
// passed explicitly.
ReminderEvent event(ReminderKind kind, Date at, ReminderAction action = ReminderAction::completed) {
    return {QUuid::createUuid(), QUuid::createUuid(), kind, at, action, ReminderEventSource::notification};
}

// Clocks go back at 02:00 on Sunday 25 October 2026 in London: 01:00 to 02:00 happens twice.
Date october(int day, int hour, int minute = 0, int second = 0) {
    // For a time in the repeated hour this gives the first of the two moments, so the tests add
    // 3600 seconds to reach the second.
    return localTime(london, 2026, 10, day, hour, minute, second);
}

TEST(ActivitySummary, HourlyCountsTheDaysBreaksByLocalHour) {
    const std::vector<ReminderEvent> events{
        event(ReminderKind::stand, october(24, 23, 59, 59)),  // the day before
        event(ReminderKind::stand, october(25, 0, 0)),
        event(ReminderKind::water, october(25, 1, 30)),         // first 01:30
        event(ReminderKind::water, october(25, 1, 30) + 3600),  // second 01:30
        event(ReminderKind::stretch, october(25, 9, 15)),
        event(ReminderKind::stretch, october(25, 9, 45), ReminderAction::skipped),
        event(ReminderKind::stand, october(25, 23, 59, 59)),
        event(ReminderKind::stand, october(26, 0, 0)),
    };
    // Any moment of the day selects it, here noon. This day lasts 25 hours, so a fixed 24 hours
    // from midnight would lose the event at 23:59:59. Both 01:30 events share hour 1, which keeps
    // the result at 24 entries.
    const auto hours = ActivitySummary::hourly(events, october(25, 12), london);
    ASSERT_EQ(hours.size(), 24u);
    std::vector<std::map<ReminderKind, qint64>> expected(24);
    expected[0] = {{ReminderKind::stand, 1}};
    expected[1] = {{ReminderKind::water, 2}};
    expected[9] = {{ReminderKind::stretch, 1}};
    expected[23] = {{ReminderKind::stand, 1}};
    EXPECT_EQ(hours, expected);
    // An hour without breaks is an empty map, not a map of zeros.
    const std::vector<std::map<ReminderKind, qint64>> emptyHours(24);
    EXPECT_EQ(ActivitySummary::hourly({}, october(25, 12), london), emptyHours);
}

// The seven days end with the one that holds the given moment, so 25 October covers the 19th to
// the 25th. The event at 01:30 plus an hour still falls on the 25th, while the missed one that
// evening is not counted.
TEST(ActivitySummary, DailyGivesSevenDaysOldestFirst) {
    const std::vector<ReminderEvent> events{
        event(ReminderKind::water, october(18, 23, 59)),  // before the week
        event(ReminderKind::water, october(19, 8)),
        event(ReminderKind::water, october(19, 9)),
        event(ReminderKind::stand, october(25, 1, 30) + 3600),
        event(ReminderKind::stand, october(25, 23, 30), ReminderAction::missed),
        event(ReminderKind::stand, october(26, 0, 0)),  // after the week
    };
    const auto days = ActivitySummary::daily(events, october(25, 23, 59), london);
    ASSERT_EQ(days.size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(days[std::size_t(i)].day, october(19 + i, 0));
    EXPECT_EQ(days[0].counts, (std::map<ReminderKind, qint64>{{ReminderKind::water, 2}}));
    // Days without breaks stay in the list with an empty map, so the index always matches the
    // date.
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(days[std::size_t(i)].counts.empty());
    EXPECT_EQ(days[6].counts, (std::map<ReminderKind, qint64>{{ReminderKind::stand, 1}}));

    const auto empty = ActivitySummary::daily({}, october(25, 12), london);
    ASSERT_EQ(empty.size(), 7u);
    EXPECT_EQ(empty.front().day, october(19, 0));
    EXPECT_EQ(empty.back().day, october(25, 0));
}

// The three done are the stand at the start, the water, and the stand a millisecond before the
// end. For stand, interrupted is added to missed, giving 2, and the missed event exactly at the
// end is left out. Presented events are not counted anywhere, since each counted action has an
// entry of its own.
TEST(ActivitySummary, RangesIncludeTheirStartAndExcludeTheirEnd) {
    const Date from = october(20, 0);
    const Date to = october(21, 0);
    const std::vector<ReminderEvent> events{
        event(ReminderKind::stand, from - 0.001),
        event(ReminderKind::stand, from),
        event(ReminderKind::stand, from + 3600, ReminderAction::presented),
        event(ReminderKind::stand, from + 3601, ReminderAction::snoozed),
        event(ReminderKind::stand, from + 7200, ReminderAction::snoozed),
        event(ReminderKind::stand, from + 7300, ReminderAction::skipped),
        event(ReminderKind::stand, from + 7400, ReminderAction::missed),
        event(ReminderKind::stand, from + 7500, ReminderAction::interrupted),
        event(ReminderKind::water, from + 7600),
        event(ReminderKind::water, from + 7700, ReminderAction::skipped),
        event(ReminderKind::stand, to - 0.001),
        event(ReminderKind::stand, to),
        event(ReminderKind::stand, to, ReminderAction::missed),
    };
    EXPECT_EQ(ActivitySummary::doneCount(events, from, to), 3);
    EXPECT_EQ(ActivitySummary::actionCounts(ReminderKind::stand, events, from, to), (ActivityActionCounts{2, 2, 1, 2}));
    EXPECT_EQ(ActivitySummary::actionCounts(ReminderKind::water, events, from, to), (ActivityActionCounts{1, 0, 1, 0}));
    EXPECT_EQ(ActivitySummary::actionCounts(ReminderKind::stretch, events, from, to), ActivityActionCounts{});
    // A range whose end comes before its start is empty rather than an error.
    EXPECT_EQ(ActivitySummary::doneCount(events, to, from), 0);
}

TEST(ActivitySummary, TimelineWordsAndWhatItLists) {
    struct Case {
        ReminderAction action;
        const char* word;
        bool listed;
    };
    // Every action has a word, but a reminder merely being shown is not listed.
    const Case cases[] = {
        {ReminderAction::presented, "Shown", false},  {ReminderAction::snoozed, "Snoozed", true},
        {ReminderAction::completed, "Done", true},    {ReminderAction::skipped, "Skipped", true},
        {ReminderAction::missed, "Missed", true},     {ReminderAction::interrupted, "Interrupted", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(ActivitySummary::word(c.action), QString::fromUtf8(c.word));
        EXPECT_EQ(ActivitySummary::isTimelineEvent(event(ReminderKind::stand, october(20, 9), c.action)), c.listed);
    }
}

// A null pointer stands for no sentence, which lets the tables below hold plain literals.
std::optional<QString> text(const char* value) {
    if (!value) return std::nullopt;
    return QString::fromUtf8(value);
}

TEST(ActivitySummary, DayComparison) {
    struct Case {
        qint64 today, yesterday;
        const char* expected;
    };
    // Two equal counts give a sentence only when they are above zero. Large differences are
    // written without a thousands separator.
    const Case cases[] = {{0, 0, nullptr},
                          {4, 4, "Same as yesterday"},
                          {5, 2, "3 more than yesterday"},
                          {0, 2, "2 fewer than yesterday"},
                          {2, 3, "1 fewer than yesterday"},
                          {1, 0, "1 more than yesterday"},
                          {1200, 0, "1200 more than yesterday"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.today << " vs " << c.yesterday);
        EXPECT_EQ(ActivitySummary::dayComparison(c.today, c.yesterday), text(c.expected));
    }
}

TEST(ActivitySummary, WeekComparison) {
    struct Case {
        qint64 thisWeek, lastWeek;
        const char* expected;
    };
    const Case cases[] = {
        {5, 0, nullptr},
        {0, -3, nullptr},
        {12, 10, "20% more than last week"},
        {5, 10, "50% less than last week"},
        {15, 10, "50% more than last week"},
        {10, 10, "Same as last week"},
        {1000, 999, "Same as last week"},
        {999, 1000, "Same as last week"},
        {0, 4, "100% less than last week"},
        {30, 10, "200% more than last week"},
        {201, 200, "1% more than last week"},     // 0.5 rounds away from zero
        {199, 200, "1% less than last week"},
        {2, 3, "33% less than last week"},
        {12000, 1000, "1100% more than last week"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.thisWeek << " vs " << c.lastWeek);
        EXPECT_EQ(ActivitySummary::weekComparison(c.thisWeek, c.lastWeek), text(c.expected));
    }
}

TEST(ActivitySummary, DailyAverageRoundsHalfAwayFromZero) {
    struct Case {
        qint64 total, days, average;
    };
    // 5 / 2 and 10 / 4 are both 2.5 and give 3, where rounding halves to even would give 2. Zero
    // or negative days give 0 instead of a division.
    const Case cases[] = {{7, 2, 4}, {5, 2, 3}, {10, 4, 3}, {9, 4, 2}, {0, 7, 0}, {7, 0, 0}, {7, -1, 0}, {20, 7, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.total << " over " << c.days);
        EXPECT_EQ(ActivitySummary::dailyAverage(c.total, c.days), c.average);
    }
}

TEST(ActivitySummary, HistoryLine) {
    struct Case {
        const char* rule;
        qint64 snoozed, skipped, missed, bestDay;
        bool week;
        std::optional<qint64> doneToday;
        const char* expected;
    };
    // A best-day sentence comes first, then one for the snoozed, skipped and missed counts, with
    // "today" or "this week" said once at its end. Outside the week view, a day with something
    // done that reaches the best so far is praised: 3 against 3 counts, 0 against 0 does not. The
    // week view ignores today's count and only names a best day above zero. Negative counts are
    // treated like zero.
    const Case cases[] = {
        {"everything", 2, 1, 3, 5, false, 2, "Your best is 5 in a day. You snoozed 2 and skipped 1, and 3 slipped by today."},
        {"week, only missed", 0, 0, 1, 0, true, std::nullopt, "1 slipped by this week."},
        {"nothing at all", 0, 0, 0, 0, false, std::nullopt, nullptr},
        {"today is the best day", 0, 0, 0, 0, false, 3, "Your best day so far!"},
        {"today equals the best day", 1, 0, 0, 3, false, 3, "Your best day so far! You snoozed 1 today."},
        {"today below the best day", 0, 0, 0, 4, false, 3, "Your best is 4 in a day."},
        {"no best-day praise in the week view", 0, 0, 0, 0, true, 3, nullptr},
        {"the week view names the best day", 0, 2, 0, 6, true, 3, "Your best day had 6. You skipped 2 this week."},
        {"nothing done today is no best day", 0, 0, 0, 0, false, 0, nullptr},
        {"only missed", 0, 0, 2, 0, false, std::nullopt, "2 slipped by today."},
        {"only snoozed", 1, 0, 0, 0, false, std::nullopt, "You snoozed 1 today."},
        {"only skipped in the week", 0, 4, 0, 0, true, std::nullopt, "You skipped 4 this week."},
        {"snoozed and missed", 3, 0, 1, 0, false, std::nullopt, "You snoozed 3, and 1 slipped by today."},
        {"negative counts add nothing", -1, -2, -3, -4, false, std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ActivitySummary::historyLine(c.snoozed, c.skipped, c.missed, c.bestDay, c.week, c.doneToday),
                  text(c.expected));
    }
}

}  // namespace
