/*
 * Checks when the app offers to share a week: on the last working day, if the week was good,
 * feelings are on and no offer was made earlier in that week. One table drives the full decision
 * in ShareNudge::offers, the other isolates isLastWorkingDay, which depends on both the schedule
 * and the calendar's first weekday. All moments are built in Berlin time around December 2026,
 * with a few at the October clock change.
 */
#include "Activity/ShareNudge.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::berlin;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

// Sunday first, as the schedule lists its days.
WorkSchedule nudgeSchedule(std::array<bool, 7> enabled) {
    WorkSchedule schedule;
    for (std::size_t i = 0; i < 7; ++i) schedule.days[i].enabled = enabled[i];
    return schedule;
}

const WorkSchedule weekdays = nudgeSchedule({false, true, true, true, true, true, false});
// Adding Saturday moves the last working day from Friday the 18th to the 19th under a Sunday-first
// calendar.
const WorkSchedule weekdaysAndSaturday = nudgeSchedule({false, true, true, true, true, true, true});
// Sunday is the day that tells the calendars apart: it opens a Sunday-first week and closes a
// Monday-first one.
const WorkSchedule weekdaysAndSunday = nudgeSchedule({true, true, true, true, true, true, false});
const WorkSchedule noDays = nudgeSchedule({false, false, false, false, false, false, false});

// December 2026: Monday 14, Thursday 17, Friday 18, Saturday 19, Friday 25.
Date nudgeDay(int day, int hour = 17) { return localTime(berlin, 2026, 12, day, hour); }

TEST(ShareNudge, OffersAGoodWeekOnItsLastWorkingDayOnceAWeek) {
    // The first flag says the week was good, the second that feelings are on; each is switched off
    // alone in a case below.
    const ShareNudge::Mood good{true, true};
    // Same ISO week number, a year apart.
    const Date fridayYearBefore = localTime(berlin, 2025, 12, 19, 17);
    // Guards the premise of the last-year case. If the numbers differed, that case would pass even
    // for code that compares week numbers and ignores the year.
    ASSERT_EQ(berlin.localDay(fridayYearBefore).weekNumber(), berlin.localDay(nudgeDay(18)).weekNumber());
    struct Case {
        const char* rule;
        const WorkSchedule* schedule;
        Date now;
        std::optional<Date> lastOffered;
        ShareNudge::Mood mood;
        bool expected;
    };
    const Case cases[] = {
        {"a good Friday, no offer yet", &weekdays, nudgeDay(18), std::nullopt, good, true},
        {"Thursday is not the last working day", &weekdays, nudgeDay(17), std::nullopt, good, false},
        {"Saturday is not worked", &weekdays, nudgeDay(19), std::nullopt, good, false},
        {"offered on Monday this week", &weekdays, nudgeDay(18), nudgeDay(14), good, false},
        {"offered last Friday", &weekdays, nudgeDay(25), nudgeDay(18), good, true},
        {"offered in the same week number of last year", &weekdays, nudgeDay(18), fridayYearBefore, good, true},
        {"not a good week", &weekdays, nudgeDay(18), std::nullopt, {false, true}, false},
        {"feelings off", &weekdays, nudgeDay(18), std::nullopt, {true, false}, false},
        {"with Saturday worked, Friday is not last", &weekdaysAndSaturday, nudgeDay(18), std::nullopt, good, false},
        {"with Saturday worked, the week's last day offers", &weekdaysAndSaturday, nudgeDay(19), std::nullopt, good,
         true},
        {"no working day never offers", &noDays, nudgeDay(18), std::nullopt, good, false},
    };
    // The 18th after an offer on the 14th is refused, while the 25th after one on the 18th is
    // allowed: the calendar week counts, not whether an offer was ever made.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ShareNudge::offers(c.now, *c.schedule, berlin, c.lastOffered, c.mood), c.expected);
    }
}

// A day qualifies when it is worked and no worked day follows before the week ends. The schedule
// stays the same throughout, so Friday the 18th changes its answer purely through the first
// weekday.
TEST(ShareNudge, TheLastWorkingDayFollowsTheCalendarsFirstWeekday) {
    const Calendar mondayFirst = calendarIn("Europe/Berlin", 2);
    struct Case {
        const char* rule;
        const Calendar* calendar;
        // Built with the Berlin calendar even for Monday-first cases; the zone is the same, so the
        // moment is too.
        Date now;
        bool expected;
    };
    const Case cases[] = {
        {"Sunday first: the week ends Saturday, so Friday is last", &berlin, nudgeDay(18), true},
        {"Sunday first: Sunday opens the week", &berlin, localTime(berlin, 2026, 12, 20, 10), false},
        {"Monday first: Sunday still to come, so Friday is not last", &mondayFirst, nudgeDay(18), false},
        {"Monday first: Sunday closes the week", &mondayFirst, localTime(berlin, 2026, 12, 20, 10), true},
        {"Monday first, across the clocks going back: Friday", &mondayFirst, localTime(berlin, 2026, 10, 23, 10),
         false},
        {"Monday first, the clocks go back on Sunday itself", &mondayFirst, localTime(berlin, 2026, 10, 25, 10),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ShareNudge::isLastWorkingDay(c.now, weekdaysAndSunday, *c.calendar), c.expected);
    }
}

}  // namespace
