/*
 * Checks the calculations that turn a list of focus sessions into statistics: a count and a sum
 * over a time range, minutes per hour of one day, minutes per day over seven days, and a duration
 * as short text. A session is filed under the moment it ended, so the test data is built from end
 * times. The dates lie around 30 March 2025 in Berlin, when the clocks go forward, so code that
 * assumes 24-hour days would give other results.
 */
#include "Focus/FocusSummary.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

using whiskerly::testing::berlin;

// The start is derived as end minus focused, so these sessions have no pauses. The plan stays at
// 25 minutes whatever was focused.
FocusSession ending(Date end, double focused, bool completed) {
    return FocusSession{QUuid::createUuid(), end - focused, end, 25, focused, completed};
}

TEST(FocusSummary, CountsAndTotalsInAHalfOpenRange) {
    const Date from = localTime(berlin, 2025, 3, 30);
    const Date to = berlin.startOfNextDay(from);
    // The upper bound has to come from the calendar: adding 24 hours to from would land at 01:00
    // on the 31st and let in sessions of the next day.
    ASSERT_EQ(to - from, 23 * 3600.0) << "the spring-forward day is short";
    const std::vector<FocusSession> sessions{
        ending(from, 1500, true),           // at the lower bound: in
        ending(from + 7200, 600, false),    // stopped: only in the seconds
        ending(to - 1, 1500, true),
        ending(to, 1500, true),             // at the upper bound: out
        ending(from - 1, 1500, true),       // the day before: out
    };
    const FocusSummary::Range today{from, to};
    EXPECT_EQ(FocusSummary::completedCount(sessions, today), 2);
    // 1500 + 600 + 1500 = 3600: the stopped session adds its seconds although the count leaves it
    // out.
    EXPECT_EQ(FocusSummary::focusedSeconds(sessions, today), 3600);
    EXPECT_EQ(FocusSummary::completedCount({}, today), 0);
}

TEST(FocusSummary, HourlyMinutesGoToTheHourOfTheEnd) {
    const Date day = localTime(berlin, 2025, 3, 30, 12);
    const std::vector<FocusSession> sessions{
        // 09:10 to 10:05: all 55 minutes land at 10.
        ending(localTime(berlin, 2025, 3, 30, 10, 5), 55 * 60, true),
        // Just after the clocks went forward: 03:30 local.
        ending(localTime(berlin, 2025, 3, 30, 3, 30), 30 * 60, false),
        ending(localTime(berlin, 2025, 3, 30, 23, 59), 6 * 60, true),
        ending(localTime(berlin, 2025, 3, 31, 0, 1), 25 * 60, true),  // the next day
    };
    const auto minutes = FocusSummary::hourlyMinutes(sessions, day, berlin);
    std::array<double, 24> expected{};
    expected[10] = 55;
    expected[3] = 30;
    expected[23] = 6;
    // The index is the local hour. Slot 2 stays empty, since 02:00 to 03:00 does not exist on this
    // day.
    EXPECT_EQ(minutes, expected);
}

TEST(FocusSummary, DailyMinutesListSevenDaysOldestFirst) {
    const Date endingOn = localTime(berlin, 2025, 4, 2, 15);
    const std::vector<FocusSession> sessions{
        ending(localTime(berlin, 2025, 3, 30, 23, 30), 1500, true),
        ending(localTime(berlin, 2025, 3, 30, 9), 600, false),
        ending(localTime(berlin, 2025, 4, 2, 0, 0), 1200, true),
        ending(localTime(berlin, 2025, 3, 26, 23, 59), 1500, true),  // eight days back: out
        ending(localTime(berlin, 2025, 4, 3, 0, 0), 1500, true),     // tomorrow: out
    };
    const auto days = FocusSummary::dailyMinutes(sessions, endingOn, berlin);
    ASSERT_EQ(days.size(), 7u);
    const int expectedDay[] = {27, 28, 29, 30, 31, 1, 2};
    // The 30th gets 1500 + 600 seconds = 35 minutes. The session ending exactly at midnight
    // belongs to the day that begins, so 2 April gets 1200 seconds = 20. Days without sessions
    // stay in the list with 0.
    const double expectedMinutes[] = {0, 0, 0, 35, 0, 0, 20};
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(days[i].day, berlin.startOfDay(days[i].day));
        EXPECT_EQ(berlin.components(days[i].day).day, expectedDay[i]);
        EXPECT_EQ(berlin.components(days[i].day).hour, 0);
        EXPECT_DOUBLE_EQ(days[i].minutes, expectedMinutes[i]);
    }
    EXPECT_EQ(FocusSummary::dailyMinutes({}, endingOn, berlin).size(), 7u);
}

TEST(FocusSummary, DurationText) {
    // Seconds are cut off, not rounded: 3599 gives 59m and 5430 (1 h 30 min 30 s) gives 1h 30m.
    // Zero minutes after full hours are dropped, and negative or NaN input reads as 0m.
    const std::pair<double, const char*> cases[] = {
        {0, "0m"},     {59, "0m"},      {-5, "0m"},     {1500, "25m"},     {3599, "59m"},
        {3600, "1h"},  {5430, "1h 30m"}, {7260, "2h 1m"}, {36000, "10h"}, {std::nan(""), "0m"},
    };
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(FocusSummary::durationText(seconds), QString::fromLatin1(text));
    }
}

}  // namespace
