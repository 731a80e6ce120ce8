/*
 * Checks the short sentences that compare days and weeks and sum up a history, together with the
 * rounding behind them. Each test is a table of plain numbers and the expected wording, with no
 * state between cases. Where there is nothing to say, the functions return an empty optional
 * instead of an empty string, and the tables write that as a null pointer.
 */
#include "ActivitySummary.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Keeps null apart from text, so a table can demand that no line is given at all.
std::optional<QString> text(const char* value) {
    if (!value) return std::nullopt;
    return QString::fromUtf8(value);
}

TEST(ActivitySummary, DayComparison) {
    struct Case {
        qint64 today, yesterday;
        const char* expected;
    };
    const Case cases[] = {{0, 0, nullptr},
                          {4, 4, "Same as yesterday"},
                          {5, 2, "3 more than yesterday"},
                          {0, 2, "2 fewer than yesterday"},
                          {2, 3, "1 fewer than yesterday"},
                          {1, 0, "1 more than yesterday"},
                          {1200, 0, "1200 more than yesterday"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.today << " vs " << c.yesterday);
        // The difference is a plain count, so a yesterday of 0 is a valid base; only two zeros
        // give no line.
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
        // The change is a percentage of last week, so a last week of zero or less has no base and
        // gives no line. Wording follows the rounded figure: 1000 against 999 is 0.1 percent,
        // which rounds to 0 and reads as the same.
        EXPECT_EQ(ActivitySummary::weekComparison(c.thisWeek, c.lastWeek), text(c.expected));
    }
}

TEST(ActivitySummary, DailyAverageRoundsHalfAwayFromZero) {
    struct Case {
        qint64 total, days, average;
    };
    // 5 over 2 is 2.5 and must give 3, where rounding halves to even would give 2. Zero or
    // negative days give 0 instead of dividing.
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
        // Empty means that today's count is not known or not relevant, which differs from 0, a day
        // with nothing done.
        std::optional<qint64> doneToday;
        const char* expected;
    };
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
        // Outside the week view, a count for today that is above zero and at least the best day
        // earns the praise; 3 against 4 names the best day instead. The missed count joins the
        // "You" sentence when something was snoozed or skipped, and otherwise stands as its own
        // sentence.
        EXPECT_EQ(ActivitySummary::historyLine(c.snoozed, c.skipped, c.missed, c.bestDay, c.week, c.doneToday),
                  text(c.expected));
    }
}

}  // namespace
