/*
 * Checks calendar arithmetic in a named time zone: turning local times into instants, the length
 * of days, weekday numbers, week starts and reading parts back. Each test builds its own calendar
 * with a fixed zone, so results do not depend on the machine's settings. The dates are chosen at
 * the edges, such as clock changes in Berlin and New York and midnight in Tokyo.
 */
#include "Platform/Calendar.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;

namespace {

struct LocalCase {
    const char* rule;
    const char* zone;
    int year, month, day, hour, minute;
    const char* expectedUtc;  // ISO 8601
};

TEST(Calendar, ResolvesLocalTimesAcrossDaylightSaving) {
    // In Berlin the clock jumps from 2:00 to 3:00 on 29 March, so 2:30 does not exist and resolves
    // to 3:00, the same instant as the case after it. On 25 October 2:30 comes twice; the first is
    // still at UTC+2 and gives 00:30 UTC, the second would give 01:30.
    const LocalCase cases[] = {
        {"ordinary winter time in Berlin", "Europe/Berlin", 2026, 1, 15, 9, 0, "2026-01-15T08:00:00.000Z"},
        {"ordinary summer time in Berlin", "Europe/Berlin", 2026, 7, 15, 9, 0, "2026-07-15T07:00:00.000Z"},
        {"a skipped time becomes the next existing time (Berlin)", "Europe/Berlin", 2026, 3, 29, 2, 30,
         "2026-03-29T01:00:00.000Z"},
        {"the first minute after the gap exists (Berlin)", "Europe/Berlin", 2026, 3, 29, 3, 0,
         "2026-03-29T01:00:00.000Z"},
        {"a repeated time means its first occurrence (Berlin)", "Europe/Berlin", 2026, 10, 25, 2, 30,
         "2026-10-25T00:30:00.000Z"},
        {"a skipped time becomes the next existing time (New York)", "America/New_York", 2026, 3, 8, 2, 30,
         "2026-03-08T07:00:00.000Z"},
        {"a repeated time means its first occurrence (New York)", "America/New_York", 2026, 11, 1, 1, 30,
         "2026-11-01T05:30:00.000Z"},
        {"after the repeated hour the standard offset holds (New York)", "America/New_York", 2026, 11, 1, 2, 0,
         "2026-11-01T07:00:00.000Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const Calendar calendar = calendarIn(c.zone);
        const Date date = calendar.date(QDate(c.year, c.month, c.day), c.hour, c.minute);
        EXPECT_EQ(date.isoString(), QString::fromLatin1(c.expectedUtc));
    }
}

TEST(Calendar, DaysOnDaylightSavingDaysHaveTheirRealLength) {
    const Calendar berlin = calendarIn("Europe/Berlin");
    const Date springDay = berlin.startOfDay(QDate(2026, 3, 29));
    // The day that loses an hour has 23 and the one that gains an hour has 25, so adding a fixed
    // 24 hours would miss the next midnight.
    EXPECT_DOUBLE_EQ(berlin.startOfNextDay(springDay) - springDay, 23 * 3600.0);
    const Date fallDay = berlin.startOfDay(QDate(2026, 10, 25));
    EXPECT_DOUBLE_EQ(berlin.startOfNextDay(fallDay) - fallDay, 25 * 3600.0);
    // Adding a day keeps the wall-clock time, not the elapsed seconds.
    const Date nineBefore = berlin.date(QDate(2026, 3, 28), 9, 0);
    // Adding 24 hours to 9:00 on 28 March would land on 10:00, because the night between is an
    // hour short.
    const auto after = berlin.components(berlin.addingDays(1, nineBefore));
    EXPECT_EQ(after.day, 29);
    EXPECT_EQ(after.hour, 9);
    EXPECT_EQ(after.minute, 0);
}

TEST(Calendar, NumbersWeekdaysFromSunday) {
    const Calendar utc = Calendar::utc();
    // 2026-12-13 is a Sunday, 2026-12-19 a Saturday.
    EXPECT_EQ(utc.weekday(utc.date(QDate(2026, 12, 13), 12)), 1);
    EXPECT_EQ(utc.weekday(utc.date(QDate(2026, 12, 14), 12)), 2);
    EXPECT_EQ(utc.weekday(utc.date(QDate(2026, 12, 19), 12)), 7);
    // Qt counts from Monday as 1 to Sunday as 7, here Sunday is 1. The round trip covers all seven
    // days, and the two lines below fix the direction.
    for (int qt = 1; qt <= 7; ++qt) EXPECT_EQ(Calendar::qtDayOfWeek(Calendar::weekdayFromQt(qt)), qt);
    EXPECT_EQ(Calendar::weekdayFromQt(Qt::Sunday), 1);
    EXPECT_EQ(Calendar::weekdayFromQt(Qt::Monday), 2);
}

TEST(Calendar, StartsTheWeekOnItsFirstWeekday) {
    const Calendar sundayFirst = calendarIn("Europe/Berlin", 1);
    const Calendar mondayFirst = calendarIn("Europe/Berlin", 2);
    const Date wednesday = sundayFirst.date(QDate(2026, 12, 16), 15, 0);
    EXPECT_EQ(sundayFirst.localDay(sundayFirst.startOfWeek(wednesday)), QDate(2026, 12, 13));
    EXPECT_EQ(mondayFirst.localDay(mondayFirst.startOfWeek(wednesday)), QDate(2026, 12, 14));
    // With Monday first, a Sunday is the last day of its week, so 13 December goes back six days
    // to the 7th rather than forward to the 14th.
    const Date sunday = sundayFirst.date(QDate(2026, 12, 13), 10, 0);
    EXPECT_EQ(mondayFirst.localDay(mondayFirst.startOfWeek(sunday)), QDate(2026, 12, 7));
}

TEST(Calendar, ComponentsFollowTheZoneNotTheProcess) {
    const Calendar tokyo = calendarIn("Asia/Tokyo");
    // Tokyo is nine hours ahead, so 20:00 UTC on the 16th is 5:00 on the 17th there.
    const Date instant = Date::fromUnixSeconds(QDateTime(QDate(2026, 12, 16), QTime(20, 0), QTimeZone::utc())
                                                   .toSecsSinceEpoch());
    const auto c = tokyo.components(instant);
    EXPECT_EQ(c.day, 17);
    EXPECT_EQ(c.hour, 5);
    EXPECT_EQ(tokyo.minuteOfDay(instant), 5 * 60);
    // Nineteen hours later it is exactly midnight in Tokyo. Days are counted by local date, so
    // that makes one day although fewer than 24 hours have passed.
    EXPECT_EQ(tokyo.daysBetween(instant, instant + 19 * 3600.0), 1);
    EXPECT_FALSE(tokyo.isSameDay(instant, instant + 19 * 3600.0));
}

}  // namespace
