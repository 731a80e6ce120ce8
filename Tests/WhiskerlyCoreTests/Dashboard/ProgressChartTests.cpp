/*
 * Pins down how moments of habit activity become the stacked hourly bars of a chart, and the texts
 * around them. Each series carries its own list of times; blocks() turns those into counted hours,
 * and the resulting list feeds top(), blocksAt() and hoveredHour(). A block refers to its series
 * by position, so the series list that built the blocks is needed again to name them. The tests
 * share one UTC calendar and one window from 9:00 to 18:00 on a fixed day, so the expected times
 * do not depend on the machine's clock or zone.
 */
#include "Dashboard/ProgressChart.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::localTime;

namespace {

const Calendar chartUtc = Calendar::utc();

Date chartAt(int hour, int minute = 0) { return localTime(chartUtc, 2026, 4, 15, hour, minute); }

const ClosedRange<Date> chartWindow{chartAt(9), chartAt(18)};

// The second field is the id in capitals, so a text that looked up that field in place of the id
// would not match.
ProgressChart::Series chartSeries(const char* id, std::vector<Date> times, int goal = 4) {
    return {QString::fromLatin1(id), QString::fromLatin1(id).toUpper(), std::move(times), goal};
}

TEST(ProgressChart, BlocksAreTheNonEmptyHoursGroupedBySeriesInOrder) {
    const std::vector<ProgressChart::Series> series = {
        chartSeries("focus", {chartAt(10, 40)}),
        chartSeries("stand", {chartAt(10, 5), chartAt(10, 50), chartAt(14, 0), chartAt(7, 0)}),
        chartSeries("water", {}),
    };
    const auto blocks = ProgressChart::blocks(series, chartWindow, chartUtc);
    const std::vector<ProgressChart::Block> expected = {
        {chartAt(10), 0, 1},
        {chartAt(10), 1, 2},
        {chartAt(14), 1, 1},
    };
    EXPECT_EQ(blocks, expected) << "focus first, so it stacks at the bottom; 7:00 is outside the window";
    // The hour 10:00 holds one focus and two stand moments; the top is their stacked total 1 + 2,
    // not the largest single block.
    EXPECT_EQ(ProgressChart::top(blocks), 3);
    // The id joins the hour's unix seconds with the series id, so the two blocks that share 10:00
    // stay distinct.
    EXPECT_EQ(blocks[1].id(series), QStringLiteral("%1-stand").arg(qint64(chartAt(10).unixSeconds())));

    // The tooltip of 10:00 lists the focus line before the stand line.
    const auto lines = ProgressChart::blocksAt(chartAt(10), blocks);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(ProgressChart::countText(lines[0].count, series[size_t(lines[0].series)].id),
              QStringLiteral("1 focus session"));
    EXPECT_EQ(ProgressChart::countText(lines[1].count, series[size_t(lines[1].series)].id),
              QStringLiteral("2 stand-ups"));
}

TEST(ProgressChart, TheValueAxisReachesTheTallestHourAndAtLeastTwo) {
    struct Case {
        const char* rule;
        int tallest;  // moments in one hour
        int top;
        double maximum;
        int step;
    };
    const Case cases[] = {
        {"nothing done: 0 to 2.3 in steps of 1", 0, 2, 2.3, 1},
        {"one: still 2", 1, 2, 2.3, 1},
        {"six: 0 to 6.9, steps of 1", 6, 6, 6.9, 1},
        {"seven: 0 to 8.05, steps of 2", 7, 7, 8.05, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Spread over two series in the same hour, so the hour's total is what counts.
        std::vector<Date> first, second;
        // Odd minutes go to first and even ones to second: seven moments split into 3 and 4, and
        // the hour must still total 7.
        for (int i = 0; i < c.tallest; ++i) (i % 2 ? first : second).push_back(chartAt(11, i));
        // The lone stretch at 15:00 must not add to the 11:00 total: with six moments there the
        // top stays 6, not 7.
        const auto blocks = ProgressChart::blocks({chartSeries("stand", first), chartSeries("water", second),
                                                   chartSeries("stretch", {chartAt(15)})},
                                                  chartWindow, chartUtc);
        const int top = ProgressChart::top(blocks);
        EXPECT_EQ(top, c.top);
        // Each expected maximum is the top times 1.15, such as 7 * 1.15 = 8.05, which leaves
        // headroom above the tallest bar. The tolerance absorbs floating-point rounding.
        EXPECT_NEAR(ProgressChart::axisMaximum(top), c.maximum, 1e-9);
        EXPECT_EQ(ProgressChart::gridStep(top), c.step);
    }
}

TEST(ProgressChart, CountTextsKeyOnTheSeriesId) {
    struct Case {
        const char* id;
        int count;
        const char* text;
    };
    // An id without wording of its own, here reading, gets the focus wording, and a count of zero
    // takes the plural.
    const Case cases[] = {
        {"stand", 1, "1 stand-up"},    {"stand", 0, "0 stand-ups"},    {"stretch", 1, "1 stretch"},
        {"stretch", 3, "3 stretches"}, {"water", 1, "1 sip"},          {"water", 12, "12 sips"},
        {"focus", 1, "1 focus session"}, {"reading", 2, "2 focus sessions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProgressChart::countText(c.count, QString::fromLatin1(c.id)), QString::fromLatin1(c.text));
    }
}

TEST(ProgressChart, TheSpokenLabelCountsEverySeriesAgainstItsGoal) {
    // Water has five equal times against a goal of 4: the label counts duplicates separately and
    // does not cap the count at the goal.
    const std::vector<ProgressChart::Series> series = {
        {"focus", "Focus", {chartAt(10), chartAt(11)}, 2},
        {"stand", "Stand", {chartAt(9), chartAt(10), chartAt(12)}, 4},
        {"stretch", "Stretch", {}, 4},
        {"water", "Water", std::vector<Date>(5, chartAt(13)), 4},
    };
    EXPECT_EQ(ProgressChart::spokenLabel(series),
              QStringLiteral("Your progress today: Focus 2 of 2, Stand 3 of 4, Stretch 0 of 4, Water 5 of 4"));
}

TEST(ProgressChart, OnlyAnHourWithBarsInsideTheWindowCanBeHovered) {
    const auto blocks = ProgressChart::blocks({chartSeries("stand", {chartAt(10, 20)})}, chartWindow, chartUtc);
    struct Case {
        const char* rule;
        std::optional<Date> pointer;
        std::optional<Date> hovered;
    };
    const Case cases[] = {
        {"an hour with a bar", chartAt(10, 55), chartAt(10)},
        {"an empty hour", chartAt(12, 10), std::nullopt},
        {"before the window", chartAt(8, 30), std::nullopt},
        {"after the window", chartAt(18, 1), std::nullopt},
        {"no pointer", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The pointer is taken down to its hour, 10:55 to 10:00, and that hour comes back only if
        // a block starts there.
        EXPECT_EQ(ProgressChart::hoveredHour(c.pointer, chartWindow, blocks, chartUtc), c.hovered);
    }
}

}  // namespace
