/*
 * Checks the rule that decides whether the days between two moments were all days off. Both end
 * days are left out of the walk, and days are calendar days in Berlin, not spans of 24 hours. The
 * small helpers give dates in 2025 and default to 15:00.
 */
#include "Reminders/StreakDays.h"
#include "Reminders/StreakFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

using whiskerly::testing::berlin;

WorkSchedule weekdays() { return whiskerly::testing::weekdaySchedule(); }
WorkSchedule allDaysOff() { return whiskerly::testing::allDaysOffSchedule(); }
Date at(int month, int day, int hour = 15, int minute = 0) { return whiskerly::testing::berlin2025(month, day, hour, minute); }

}  // namespace

// Saturday 23:59 to Sunday 00:01 is only two minutes but crosses into the next day, with nothing
// between, so it passes. The same day or a reversed pair fails. Adding 401 days leaves 400 in
// between, the longest gap accepted; 402 leaves 401 and fails even though all are off.
TEST(StreakDays, OnlyDaysOffBetweenWalksAtMostFourHundredDays) {
    const auto off = allDaysOff();
    const Date from = at(1, 1);
    struct Case {
        const char* rule;
        Date from, to;
        WorkSchedule schedule;
        bool expected;
    };
    const Case cases[] = {
        {"the same day", from, from + 3600, off, false},
        {"a later day first", at(1, 2), from, off, false},
        {"the next day", at(3, 29, 23, 59), at(3, 30, 0, 1), weekdays(), true},
        {"a weekend between Friday and Monday", at(3, 28), at(3, 31), weekdays(), true},
        {"a working Monday between Sunday and Tuesday", at(3, 30), at(4, 1), weekdays(), false},
        {"400 days off between", from, berlin.addingDays(401, from), off, true},
        {"401 days off between", from, berlin.addingDays(402, from), off, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(StreakDays::onlyDaysOffBetween(c.from, c.to, c.schedule, berlin), c.expected);
    }
    // A weekday the schedule does not list counts as a day off.
    WorkSchedule short3;
    // Index 0 is Sunday, so Wednesday to Saturday drop off the end of the list.
    short3.days.resize(3);  // Sunday, Monday, Tuesday only
    short3.days[0].enabled = false;
    EXPECT_TRUE(StreakDays::onlyDaysOffBetween(at(4, 1), at(4, 6), short3, berlin)) << "Wednesday to Sunday";
    EXPECT_FALSE(StreakDays::onlyDaysOffBetween(at(4, 5), at(4, 8), short3, berlin)) << "Monday is listed";
}
