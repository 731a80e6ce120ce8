/*
 * Checks the count of completed breaks for one kind on the local day that contains the given
 * moment. Events of another kind, with another action or from another date are left out. The day
 * used has 25 hours, so a count based on a fixed 24 hours would miss its last event.
 */
#include "TestSupport.h"
#include "Today/TodayProgress.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

const Calendar newYork = calendarIn("America/New_York");

ReminderEvent todayEvent(ReminderKind kind, Date at, ReminderAction action = ReminderAction::completed) {
    return {QUuid::createUuid(), QUuid::createUuid(), kind, at, action, ReminderEventSource::bubble};
}

TEST(TodayProgress, CountsTheKindsCompletedBreaksOfTheLocalDay) {
    // Clocks go back at 02:00 on Sunday 1 November 2026 in New York: a 25-hour day.
    const auto at = [](int day, int hour, int minute = 0, int second = 0) {
        return localTime(newYork, 2026, 11, day, hour, minute, second);
    };
    // Kept in a variable so that both entries in the list carry the same ids; todayEvent creates
    // new ones on each call.
    const ReminderEvent repeated = todayEvent(ReminderKind::stand, at(1, 12));
    const std::vector<ReminderEvent> events{
        todayEvent(ReminderKind::stand, localTime(newYork, 2026, 10, 31, 23, 59, 59)),
        todayEvent(ReminderKind::stand, at(1, 0, 0)),
        todayEvent(ReminderKind::stand, at(1, 1, 30)),           // the first 01:30
        todayEvent(ReminderKind::stand, at(1, 1, 30) + 3600),    // the second 01:30
        repeated,
        repeated,  // passed twice, counted twice
        todayEvent(ReminderKind::stand, at(1, 13), ReminderAction::skipped),
        todayEvent(ReminderKind::stand, at(1, 14), ReminderAction::presented),
        todayEvent(ReminderKind::water, at(1, 15)),
        todayEvent(ReminderKind::stand, at(1, 23, 59, 59)),
        todayEvent(ReminderKind::stand, at(2, 0, 0)),
    };
    // Six completed stand events belong to 1 November: midnight, both 01:30s, the repeated one
    // twice and 23:59:59.
    EXPECT_EQ(TodayProgress::doneToday(ReminderKind::stand, events, at(1, 20), newYork), 6);
    EXPECT_EQ(TodayProgress::doneToday(ReminderKind::water, events, at(1, 20), newYork), 1);
    EXPECT_EQ(TodayProgress::doneToday(ReminderKind::stretch, events, at(1, 20), newYork), 0);
    // Midnight opens the new day, so that event counts for 2 November only.
    EXPECT_EQ(TodayProgress::doneToday(ReminderKind::stand, events, at(2, 9), newYork), 1);
    EXPECT_EQ(TodayProgress::doneToday(ReminderKind::stand, {}, at(2, 9), newYork), 0);
}

}  // namespace
