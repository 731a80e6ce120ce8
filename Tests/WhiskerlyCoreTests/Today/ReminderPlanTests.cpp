/*
 * Checks how many breaks and focus sessions fit into a working window, and how many breaks should
 * be done by now. A schedule yields the window for a moment, the interval divides its minutes into
 * expected breaks, and the daily goal caps the result. Windows may run past midnight, so several
 * tests look at the hours that belong to the previous day's entry. A missing result means that
 * there is no plan, while 0 means that a plan exists but nothing is due yet.
 */
#include "Today/ReminderPlan.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

using whiskerly::testing::berlin;

// Index 0 is Sunday.
WorkSchedule everyDay(WorkDay day) {
    WorkSchedule schedule;
    // Seven copies of one entry, so a test can change a single weekday afterwards through its
    // index.
    schedule.days = std::vector<WorkDay>(7, day);
    return schedule;
}

// Switches one kind on with the given interval and goal and leaves the other kinds at their
// defaults. Tests that check only expected counts can leave out the goal, since it doesn't limit
// those.
ReminderSettings withInterval(ReminderKind kind, qint64 minutes, qint64 goal = 4) {
    ReminderSettings settings;
    settings.set(kind, {true, minutes, goal});
    return settings;
}

// Monday 15 June 2026.
Date monday(int hour, int minute = 0) { return localTime(berlin, 2026, 6, 15, hour, minute); }

// Expected breaks are whole intervals: the window's minutes divided by the interval for the day,
// and the minutes since its start for so far. Both round down.
TEST(ReminderPlan, ExpectedBreaksInTheWindow) {
    const auto stand = ReminderKind::stand;
    struct Case {
        const char* rule;
        WorkSchedule schedule;
        ReminderSettings settings;
        Date now;
        // In minutes at an interval of 45, today is 540 / 45 = 12 and so far at noon is 180 / 45 =
        // 4.
        std::optional<qint64> today, soFar;
    };
    // The default window runs from 09:00 for 540 minutes. Other windows give start and end as
    // minutes after midnight. Equal values mean the whole day, so 0 and 0 give 1440 / 60 = 24
    // breaks. An end before the start runs into the next day: 1320 to 360 is 480 minutes, or 8
    // breaks, with one due at 23:00. At 10:59 only 1 is due, since 119 minutes hold one full
    // interval.
    const Case cases[] = {
        {"540 minutes at 45", WorkSchedule(), withInterval(stand, 45), monday(12), 12, 4},
        {"before the start nothing is due yet", WorkSchedule(), withInterval(stand, 60), monday(7), 9, 0},
        {"at the start", WorkSchedule(), withInterval(stand, 60), monday(9), 9, 0},
        {"one interval in", WorkSchedule(), withInterval(stand, 60), monday(10), 9, 1},
        {"rounded down", WorkSchedule(), withInterval(stand, 60), monday(10, 59), 9, 1},
        {"after the end the whole window counts", WorkSchedule(), withInterval(stand, 60), monday(20), 9, 9},
        {"a whole-day entry", everyDay({true, 0, 0}), withInterval(stand, 60), monday(12), 24, 12},
        {"an overnight window before midnight", everyDay({true, 1320, 360}), withInterval(stand, 60), monday(23), 8, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ReminderPlan::expectedToday(stand, c.settings, c.schedule, c.now, berlin), c.today);
        EXPECT_EQ(ReminderPlan::expectedSoFar(stand, c.settings, c.schedule, c.now, berlin), c.soFar);
    }
}

// The goal functions return the smaller of the expected count and the daily goal, so a short
// interval can't raise the target above what the user chose.
TEST(ReminderPlan, GoalsNeverExceedTheDailyGoal) {
    const auto settings = withInterval(ReminderKind::water, 30, 4);
    const WorkSchedule schedule;
    // 09:00 to 16:00 is 420 minutes, or 14 intervals of 30. The expected count ignores the goal of
    // 4, and goalSoFar below applies it.
    EXPECT_EQ(ReminderPlan::expectedSoFar(ReminderKind::water, settings, schedule, monday(16), berlin), 14);
    EXPECT_EQ(ReminderPlan::goalSoFar(ReminderKind::water, settings, schedule, monday(16), berlin), 4);
    // By 10:00 only 60 / 30 = 2 breaks are due, which is below the goal, so the cap has no effect
    // yet.
    EXPECT_EQ(ReminderPlan::goalSoFar(ReminderKind::water, settings, schedule, monday(10), berlin), 2);
    EXPECT_EQ(ReminderPlan::goalToday(ReminderKind::water, settings, schedule, monday(10), berlin), 4);

    // A short window allows fewer breaks than the goal.
    WorkSchedule shortDay = everyDay({true, 540, 630});
    // The goal of 6 is set well above what the window allows, so the window has to be the limit.
    const auto stand = withInterval(ReminderKind::stand, 60, 6);
    // 630 - 540 = 90 minutes hold one full interval of 60.
    EXPECT_EQ(ReminderPlan::goalToday(ReminderKind::stand, stand, shortDay, monday(9), berlin), 1);
}

TEST(ReminderPlan, AbsentForADisabledKindOrADayOff) {
    ReminderSettings disabled;
    disabled.set(ReminderKind::stretch, {false, 45, 4});
    WorkSchedule mondayOff;
    // Index 1 is Monday, the day that monday() returns.
    mondayOff.days[1].enabled = false;
    const ReminderSettings enabled;

    // The settings and schedule are held by reference, so the objects named in the table must be
    // declared before it and outlive it.
    struct Case {
        const char* rule;
        const ReminderSettings& settings;
        const WorkSchedule& schedule;
    };
    const WorkSchedule standard;
    const Case cases[] = {{"disabled kind on a working day", disabled, standard},
                          {"enabled kind on a day off", enabled, mondayOff},
                          {"disabled kind on a day off", disabled, mondayOff}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto kind = ReminderKind::stretch;
        // No plan has to be told apart from a plan with nothing due, so the tests expect an empty
        // result here and not 0. At noon a working day would already have breaks due.
        EXPECT_EQ(ReminderPlan::expectedToday(kind, c.settings, c.schedule, monday(12), berlin), std::nullopt);
        EXPECT_EQ(ReminderPlan::expectedSoFar(kind, c.settings, c.schedule, monday(12), berlin), std::nullopt);
        EXPECT_EQ(ReminderPlan::goalSoFar(kind, c.settings, c.schedule, monday(12), berlin), std::nullopt);
        EXPECT_EQ(ReminderPlan::goalToday(kind, c.settings, c.schedule, monday(12), berlin), std::nullopt);
    }
    // Focus sessions take no reminder kind, so only the schedule can make them absent. The next
    // check shows that a standard working day does give a result.
    EXPECT_EQ(ReminderPlan::focusSessionsToday(FocusSettings(), mondayOff, monday(12), berlin), std::nullopt);
    EXPECT_TRUE(ReminderPlan::focusSessionsToday(FocusSettings(), standard, monday(12), berlin).has_value());
}

// After midnight inside yesterday's overnight window the plan follows that window, so it
// agrees with isWorking instead of reporting nothing due (or nothing at all on a day off).
TEST(ReminderPlan, AfterMidnightInsideAnOvernightWindow) {
    // An interval of 60 makes each count equal the full hours since the window opened.
    const auto settings = withInterval(ReminderKind::stand, 60);
    const WorkSchedule nights = everyDay({true, 1320, 360});  // 22:00 to 06:00
    WorkSchedule mondayOff = nights;
    mondayOff.days[1].enabled = false;  // Sunday night's window still runs into Monday
    WorkSchedule sundayOff = nights;
    sundayOff.days[0].enabled = false;  // nothing runs into Monday morning

    // The working flag records what isWorking must say for the same moment, so the plan and the
    // schedule are compared on the same rows.
    struct Case {
        const char* rule;
        const WorkSchedule& schedule;
        Date now;
        bool working;
        std::optional<qint64> today, soFar;
    };
    // At 02:00 the window that opened at 22:00 is 240 minutes old, so 4 breaks are due; at 05:59
    // it is 479 minutes old, which rounds down to 7. The end minute no longer belongs to the
    // window, so at 06:00 the plan moves on to the one opening that evening, with 0 due. If Monday
    // is off, there is none to move on to and the result is empty.
    const Case cases[] = {
        {"02:00 is four hours into last night's window", nights, monday(2), true, 8, 4},
        {"05:59 is the last minute of it", nights, monday(5, 59), true, 8, 7},
        {"06:00 the window is over: tonight's is planned", nights, monday(6), false, 8, 0},
        {"a day off after a working night still counts the night", mondayOff, monday(2), true, 8, 4},
        {"the day off itself has nothing once the night is over", mondayOff, monday(7), false, std::nullopt,
         std::nullopt},
        {"no window from yesterday: tonight's, not yet started", sundayOff, monday(2), false, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // An assertion that ends the test, because the counts below mean little if the schedule
        // disagrees about whether the moment is inside a window.
        ASSERT_EQ(c.schedule.isWorking(c.now, berlin), c.working);
        EXPECT_EQ(ReminderPlan::expectedToday(ReminderKind::stand, settings, c.schedule, c.now, berlin), c.today);
        EXPECT_EQ(ReminderPlan::expectedSoFar(ReminderKind::stand, settings, c.schedule, c.now, berlin), c.soFar);
    }
}

TEST(ReminderPlan, TodaysWindowWinsWhenBothContainTheMoment) {
    // Sunday 20:00 to Monday 10:00 overlaps Monday 09:00 to 17:00.
    WorkSchedule schedule = everyDay({false, 540, 1080});
    // Sunday's entry ends before it starts, so it reaches into Monday: 240 minutes until midnight
    // and 600 after it. It overlaps Monday's own entry from 09:00 to 10:00.
    schedule.days[0] = {true, 1200, 600};
    schedule.days[1] = {true, 540, 1020};
    const auto settings = withInterval(ReminderKind::stand, 60);
    // 08:00: only the overnight window (840 minutes) contains the moment, 720 minutes in.
    EXPECT_EQ(ReminderPlan::expectedToday(ReminderKind::stand, settings, schedule, monday(8), berlin), 14);
    // Four hours on Sunday evening and eight on Monday morning make 720 / 60 = 12.
    EXPECT_EQ(ReminderPlan::expectedSoFar(ReminderKind::stand, settings, schedule, monday(8), berlin), 12);
    // 09:30: Monday's own window.
    EXPECT_EQ(ReminderPlan::expectedToday(ReminderKind::stand, settings, schedule, monday(9, 30), berlin), 8);
    // Only 30 minutes of Monday's window have passed, less than one interval. Following the
    // overnight window would give 13 here, so the two choices can't be confused.
    EXPECT_EQ(ReminderPlan::expectedSoFar(ReminderKind::stand, settings, schedule, monday(9, 30), berlin), 0);
}

TEST(ReminderPlan, WindowLengthsAreWallClockMinutesAcrossAClockChange) {
    // Clocks go forward at 02:00 on Sunday 29 March 2026 in Berlin: the night of Saturday to
    // Sunday lasts 7 real hours but counts as 480 minutes.
    const auto settings = withInterval(ReminderKind::stand, 60);
    // 1320 to 360 spans the skipped hour from 02:00 to 03:00.
    const WorkSchedule nights = everyDay({true, 1320, 360});
    const Date sundayFive = localTime(berlin, 2026, 3, 29, 5, 0);
    ASSERT_TRUE(nights.isWorking(sundayFive, berlin));
    EXPECT_EQ(ReminderPlan::expectedToday(ReminderKind::stand, settings, nights, sundayFive, berlin), 8);
    // From 22:00 to 05:00 the clock shows 420 minutes, so 7 breaks are expected although only 6
    // real hours have passed.
    EXPECT_EQ(ReminderPlan::expectedSoFar(ReminderKind::stand, settings, nights, sundayFive, berlin), 7);

    const Date sundayNoon = localTime(berlin, 2026, 3, 29, 12, 0);
    // The clock shows 180 minutes since 09:00, which gives 3. Counting real time from midnight
    // would lose the skipped hour and give 2.
    EXPECT_EQ(ReminderPlan::expectedSoFar(ReminderKind::stand, settings, WorkSchedule(), sundayNoon, berlin), 3);
}

// A window holds n sessions when their focus time and the breaks between them fit. No break is
// needed after the last one, so two sessions of 25 with a break of 5 need 55 minutes.
TEST(ReminderPlan, FocusSessionsThatFitTheWindow) {
    struct Case {
        const char* rule;
        WorkDay day;
        // The first three are minutes; the last is the number of sessions after which the long
        // break replaces the short one.
        int focus, pause, longPause, every;
        std::optional<qint64> sessions;
    };
    // With 25, 5, 15 and 4, a full round takes 4 * 25 + 3 * 5 + 15 = 130 minutes. Four sessions
    // need 115 and the fifth needs 155, so a window of 145 stays at 4 and one of 155 reaches 5. In
    // the night window of 480 minutes, two rounds of 190 give 6 sessions, and the 100 minutes left
    // hold one more but not a second with its break.
    const Case cases[] = {
        {"a standard day", WorkDay::standard(), 25, 5, 15, 4, 16},
        {"a window shorter than one session", {true, 540, 560}, 25, 5, 15, 4, 0},
        {"exactly one session", {true, 540, 565}, 25, 5, 15, 4, 1},
        {"a session and a break need the next session too", {true, 540, 594}, 25, 5, 15, 4, 1},
        {"two sessions", {true, 540, 595}, 25, 5, 15, 4, 2},
        {"four sessions and three short breaks", {true, 540, 655}, 25, 5, 15, 4, 4},
        {"the long break after the fourth delays the fifth", {true, 540, 685}, 25, 5, 15, 4, 4},
        {"the fifth fits after the long break", {true, 540, 695}, 25, 5, 15, 4, 5},
        {"every below 1 counts as 1: a long break after each", {true, 540, 605}, 25, 5, 15, 0, 2},
        {"a night window", {true, 1320, 360}, 50, 10, 20, 3, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        FocusSettings focus;
        focus.focusMinutes = c.focus;
        focus.breakMinutes = c.pause;
        focus.longBreakMinutes = c.longPause;
        focus.longBreakEvery = c.every;
        // At 23:00 the daytime windows in the table are already over, yet their full count is
        // expected: the result is for the whole window, not for the time left.
        EXPECT_EQ(ReminderPlan::focusSessionsToday(focus, everyDay(c.day), monday(23), berlin), c.sessions);
    }
}

}  // namespace
