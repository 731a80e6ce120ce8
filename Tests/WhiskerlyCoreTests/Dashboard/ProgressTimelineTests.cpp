/*
 * Checks how a day's chart window is derived from working hours, the current time and recorded
 * moments, and how that window is cut into hourly counts. window() yields a closed range on full
 * local hours, and hourly() walks it to give pairs of hour start and count. Both take the calendar
 * as an argument, because hour and day boundaries belong to a time zone. The cases therefore run
 * in UTC, in Berlin on the days its clocks change, and in Kolkata with its half-hour offset.
 */
#include "Dashboard/ProgressTimeline.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

const Calendar timelineUtc = Calendar::utc();
const Calendar timelineBerlin = calendarIn("Europe/Berlin");
const Calendar timelineKolkata = calendarIn("Asia/Kolkata");

// Wednesday 15 April 2026 on the given calendar.
Date timelineAt(const Calendar& calendar, int hour, int minute = 0, int day = 15, int month = 4) {
    return localTime(calendar, 2026, month, day, hour, minute);
}

// Start and end are minutes after midnight, so 540 is 9:00 and 1050 is 17:30. Every weekday gets
// the same hours, which makes the weekday of a test date irrelevant.
WorkSchedule timelineEveryDay(qint64 start, qint64 end, bool enabled = true) {
    WorkSchedule schedule;
    for (WorkDay& day : schedule.days) day = {enabled, start, end};
    return schedule;
}

TEST(ProgressTimeline, TheWindowRunsFromTheWorkingStartToTheLatestOfEndNowAndMoments) {
    struct Case {
        const char* rule;
        WorkSchedule schedule;
        Date now;
        std::vector<Date> times;
        Date lower, upper;
    };
    const Calendar& c = timelineUtc;
    // The start comes from the schedule and only an earlier moment of today lowers it. The end is
    // the latest of working end, now and today's moments, rounded up to a full hour: 17:30 gives
    // 18:00 and 20:15 gives 21:00. Midnight is the ceiling, so 23:50 ends at 0:00 of the 16th.
    // Disabled days, and hours such as 1320 to 360 (22:00 to 6:00), use 9 to 18 instead.
    const Case cases[] = {
        {"the end is rounded up to the next full hour", timelineEveryDay(540, 1050), timelineAt(c, 14, 10), {},
         timelineAt(c, 9), timelineAt(c, 18)},
        {"the current time stretches the end", timelineEveryDay(540, 1050), timelineAt(c, 20, 15), {},
         timelineAt(c, 9), timelineAt(c, 21)},
        {"before the day starts, now does not move the start", timelineEveryDay(540, 1050), timelineAt(c, 7), {},
         timelineAt(c, 9), timelineAt(c, 18)},
        {"an early moment today opens the window at its hour", timelineEveryDay(540, 1080), timelineAt(c, 12),
         {timelineAt(c, 7, 40)}, timelineAt(c, 7), timelineAt(c, 18)},
        {"a moment yesterday plays no part", timelineEveryDay(540, 1080), timelineAt(c, 12),
         {timelineAt(c, 23, 0, 14)}, timelineAt(c, 9), timelineAt(c, 18)},
        {"a day off charts 9 to 18", timelineEveryDay(600, 900, false), timelineAt(c, 12), {}, timelineAt(c, 9),
         timelineAt(c, 18)},
        {"a day that runs past midnight charts 9 to 18", timelineEveryDay(1320, 360), timelineAt(c, 12), {},
         timelineAt(c, 9), timelineAt(c, 18)},
        {"an end on the full hour stays there", timelineEveryDay(540, 1080), timelineAt(c, 17, 59), {},
         timelineAt(c, 9), timelineAt(c, 18)},
        {"late at night the window ends at midnight", timelineEveryDay(540, 1080), timelineAt(c, 23, 50), {},
         timelineAt(c, 9), timelineAt(c, 0, 0, 16)},
        {"a short late day spans one hour up to midnight", timelineEveryDay(1410, 1425), timelineAt(c, 12), {},
         timelineAt(c, 23), timelineAt(c, 0, 0, 16)},
        {"a late moment today stretches the end", timelineEveryDay(540, 1080), timelineAt(c, 12),
         {timelineAt(c, 19, 5)}, timelineAt(c, 9), timelineAt(c, 20)},
        {"a moment tomorrow never widens the window", timelineEveryDay(540, 1080), timelineAt(c, 12),
         {timelineAt(c, 2, 0, 16), timelineAt(c, 22, 0, 16)}, timelineAt(c, 9), timelineAt(c, 18)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rule);
        const auto window = ProgressTimeline::window(k.schedule, k.now, k.times, c);
        EXPECT_EQ(window.lowerBound.isoString(), k.lower.isoString());
        EXPECT_EQ(window.upperBound.isoString(), k.upper.isoString());
    }
}

// Berlin moves its clocks on 29 March (23-hour day) and 25 October (25-hour day) 2026; working
// hours are wall-clock times, so 9:00 to 18:00 stays nine hours either way.
TEST(ProgressTimeline, OnDaylightSavingDaysTheWindowKeepsTheWallClockHours) {
    for (int month : {3, 10}) {
        const int day = month == 3 ? 29 : 25;
        SCOPED_TRACE(month == 3 ? "spring forward" : "fall back");
        const Date now = timelineAt(timelineBerlin, 12, 0, day, month);
        // The change happens before 9:00, so adding 540 minutes to midnight would land on 10:00 in
        // March and 8:00 in October. The bounds have to be built from clock times.
        const auto window = ProgressTimeline::window(timelineEveryDay(540, 1080), now, {}, timelineBerlin);
        EXPECT_EQ(timelineBerlin.components(window.lowerBound).hour, 9);
        EXPECT_EQ(timelineBerlin.components(window.upperBound).hour, 18);
        const auto buckets = ProgressTimeline::hourly({}, window, timelineBerlin);
        ASSERT_EQ(buckets.size(), 9u);
        for (std::size_t i = 0; i < buckets.size(); ++i) {
            // Checking each start by its local hour shows that the buckets run 9, 10 and so on to
            // 17, with no hour skipped or repeated.
            EXPECT_EQ(timelineBerlin.components(buckets[i].first).hour, int(9 + i));
            EXPECT_EQ(timelineBerlin.components(buckets[i].first).minute, 0);
        }
    }
    // Near midnight on the long day, the window still ends at the next midnight.
    const Date late = timelineAt(timelineBerlin, 23, 30, 25, 10);
    const auto window = ProgressTimeline::window(timelineEveryDay(540, 1080), late, {}, timelineBerlin);
    // The day has 25 hours, so midnight plus 24 hours would be 23:00, before the current time. The
    // bound has to come from the calendar's next day.
    EXPECT_EQ(window.upperBound, timelineBerlin.startOfNextDay(late));
}

TEST(ProgressTimeline, HoursStartOnTheLocalClockInHalfHourZones) {
    // Kolkata is 5:30 ahead of UTC: its hours begin at half past in UTC.
    const Date now = timelineAt(timelineKolkata, 10, 20);
    const Date moment = timelineAt(timelineKolkata, 10, 45);
    const auto window = ProgressTimeline::window(timelineEveryDay(540, 1080), now, {moment}, timelineKolkata);
    EXPECT_EQ(window.lowerBound, timelineAt(timelineKolkata, 9));
    // 9:00 in Kolkata is 3:30 UTC, so a start rounded to full UTC hours would be half an hour off.
    EXPECT_EQ(Calendar::utc().components(window.lowerBound).minute, 30);
    const auto buckets = ProgressTimeline::hourly({moment}, window, timelineKolkata);
    ASSERT_EQ(buckets.size(), 9u);
    // Bucket 1 spans 10:00 to 11:00 local time, which is 4:30 to 5:30 UTC and holds the moment at
    // 5:15 UTC.
    EXPECT_EQ(buckets[1].first, timelineAt(timelineKolkata, 10));
    EXPECT_EQ(buckets[1].second, 1) << "10:45 local is in the 10:00 bucket, not the one at 10:00 UTC-aligned";
    EXPECT_EQ(ProgressTimeline::startOfHour(moment, timelineKolkata), timelineAt(timelineKolkata, 10));
}

TEST(ProgressTimeline, HourlyCountsEachMomentInTheHourThatHoldsIt) {
    const Calendar& c = timelineUtc;
    const ClosedRange<Date> window{timelineAt(c, 9), timelineAt(c, 18)};
    // 10:00 plus 3599 seconds is 10:59:59, the last second of its hour, so bucket 1 must count
    // both edges. 18:00 lies inside the closed range but after the last bucket, which covers 17:00
    // up to 18:00.
    const std::vector<Date> moments = {timelineAt(c, 10), timelineAt(c, 10) + 3599, timelineAt(c, 18),
                                       timelineAt(c, 8, 59), timelineAt(c, 16, 30)};
    const auto buckets = ProgressTimeline::hourly(moments, window, c);
    ASSERT_EQ(buckets.size(), 9u);
    EXPECT_EQ(buckets.front().first, timelineAt(c, 9));
    EXPECT_EQ(buckets.back().first, timelineAt(c, 17)) << "no bucket starts at the upper bound";
    std::vector<int> counts;
    for (const auto& [hour, count] : buckets) counts.push_back(count);
    EXPECT_EQ(counts, (std::vector<int>{0, 2, 0, 0, 0, 0, 0, 1, 0})) << "18:00 and 8:59 are in no bucket";

    const auto empty = ProgressTimeline::hourly({}, window, c);
    ASSERT_EQ(empty.size(), 9u);
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](const auto& b) { return b.second == 0; }));
    // A window whose bounds are equal has no hour to cover, so it gives an empty list, not one
    // bucket of zero.
    EXPECT_TRUE(ProgressTimeline::hourly({}, {timelineAt(c, 9), timelineAt(c, 9)}, c).empty());
}

}  // namespace
