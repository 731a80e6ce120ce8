/*
 * Puts two questions to a plain list of reminder events for one kind and one calendar day: how
 * many were completed, and whether the latest answer put the reminder off. Both take a moment
 * within the day and a calendar, which together set the day's limits, and both leave out events of
 * other kinds or days.
 */
#include "Reminders/ReminderDayStats.h"

#include "Reminders/EventFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

ReminderEvent dayEvent(ReminderKind kind, ReminderAction action, Date at) {
    return whiskerly::testing::historyEvent(kind, action, at);
}

TEST(ReminderDayStats, CountsCompletedEventsOfTheKindOnTheDay) {
    const auto calendar = calendarIn("Europe/Berlin");
    // Noon stands for the whole day. Berlin is an hour ahead of UTC on this date, so the event at
    // 00:30 is 23:30 on 1 March in UTC; a count by UTC days would lose it and give 1 instead of 2.
    const Date day = localTime(calendar, 2026, 3, 2, 12);
    const std::vector<ReminderEvent> events{
        dayEvent(ReminderKind::stand, ReminderAction::completed, localTime(calendar, 2026, 3, 2, 0, 30)),
        dayEvent(ReminderKind::stand, ReminderAction::completed, localTime(calendar, 2026, 3, 2, 23, 59)),
        dayEvent(ReminderKind::stand, ReminderAction::completed, localTime(calendar, 2026, 3, 1, 23, 59)),
        dayEvent(ReminderKind::stand, ReminderAction::skipped, localTime(calendar, 2026, 3, 2, 10)),
        dayEvent(ReminderKind::water, ReminderAction::completed, localTime(calendar, 2026, 3, 2, 10)),
    };
    EXPECT_EQ(ReminderDayStats::completed(ReminderKind::stand, events, day, calendar), 2);
    EXPECT_EQ(ReminderDayStats::completed(ReminderKind::water, events, day, calendar), 1);
    EXPECT_EQ(ReminderDayStats::completed(ReminderKind::stretch, events, day, calendar), 0);
}

TEST(ReminderDayStats, LastAnswerDecidesSnoozedOrSkipped) {
    // UTC has no clock changes, so subtracting 86400 seconds below lands on the same hour of the
    // day before.
    const auto calendar = Calendar::utc();
    const Date day = localTime(calendar, 2026, 3, 2, 12);
    const auto at = [&](int hour) { return localTime(calendar, 2026, 3, 2, hour); };
    const auto stand = ReminderKind::stand;
    struct Case {
        const char* rule;
        std::vector<ReminderEvent> events;
        bool expected;
    };
    // Latest goes by timestamp, not by place in the list: the skip at 11 wins though the
    // completion at 10 follows it. Presented and interrupted events are passed over, while missed
    // counts as an answer and so hides the snooze before it. On equal times the first listed event
    // stands, here the completion.
    const Case cases[] = {
        {"no answers", {dayEvent(stand, ReminderAction::presented, at(9))}, false},
        {"latest is a snooze",
         {dayEvent(stand, ReminderAction::completed, at(9)), dayEvent(stand, ReminderAction::snoozed, at(10))},
         true},
        {"latest is a skip, listed first",
         {dayEvent(stand, ReminderAction::skipped, at(11)), dayEvent(stand, ReminderAction::completed, at(10))},
         true},
        {"latest is missed",
         {dayEvent(stand, ReminderAction::snoozed, at(9)), dayEvent(stand, ReminderAction::missed, at(10))},
         false},
        {"presented and interrupted are no answers",
         {dayEvent(stand, ReminderAction::skipped, at(9)), dayEvent(stand, ReminderAction::presented, at(10)),
          dayEvent(stand, ReminderAction::interrupted, at(11))},
         true},
        {"equal times: the earlier in the list",
         {dayEvent(stand, ReminderAction::completed, at(9)), dayEvent(stand, ReminderAction::snoozed, at(9))},
         false},
        {"another kind", {dayEvent(ReminderKind::water, ReminderAction::skipped, at(9))}, false},
        {"yesterday", {dayEvent(stand, ReminderAction::skipped, at(9) - 86400)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ReminderDayStats::lastWasSnoozedOrSkipped(stand, c.events, day, calendar), c.expected);
    }
}

}  // namespace
