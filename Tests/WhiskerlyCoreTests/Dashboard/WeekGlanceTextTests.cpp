/*
 * Covers the wording that turns a weekly row into its count, label and tooltips. The texts are
 * derived from the row's numbers and marks alone, so rows are filled in by hand and need no
 * schedule or completions.
 */
#include "Dashboard/WeekGlanceText.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::localTime;

namespace {

// Two of the four marks are met, which is where the label's "2 days" comes from. The marks are
// independent of done, so a count may be changed without touching them.
WeekGlance::Row glanceTextRow(int done, int goal, int goalSoFar, int dailyGoal = 4) {
    WeekGlance::Row row;
    row.habit = WeekGlance::Habit::reminder(ReminderKind::stand);
    row.done = done;
    row.goal = goal;
    row.goalSoFar = goalSoFar;
    row.dailyGoal = dailyGoal;
    row.marks = {WeekGlance::Mark::met, WeekGlance::Mark::some, WeekGlance::Mark::met, WeekGlance::Mark::rest};
    return row;
}

TEST(WeekGlanceText, TheCountComparesWithWhatWasDueSoFarUntilTheGoalIsMet) {
    struct Case {
        const char* rule;
        int done, goal, soFar;
        const char* text;
    };
    // Below the goal, the count is set against the smaller of goalSoFar and goal, so 24 due of 20
    // reads as 20, and a zero is left out. Once done reaches the goal, the week's goal is shown
    // with a check mark, and done itself is not capped.
    const Case cases[] = {
        {"behind: against what was due so far", 3, 20, 8, "3 of 8"},
        {"nothing due yet: the bare number", 3, 20, 0, "3"},
        {"ahead of the day: still never more than the goal", 30, 20, 28, "30 of 20 \u2713"},
        {"at the goal: against the week's goal", 20, 20, 12, "20 of 20 \u2713"},
        {"due so far beyond the goal is capped at the goal", 19, 20, 24, "19 of 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(WeekGlanceText::countText(glanceTextRow(c.done, c.goal, c.soFar)), QString::fromUtf8(c.text));
    }
}

TEST(WeekGlanceText, TheRowReadsItsNameCountAndMetDays) {
    const WeekGlance::Row row = glanceTextRow(3, 20, 8);
    EXPECT_EQ(WeekGlanceText::rowLabel(row), QStringLiteral("Stand: 3 of 8, daily goal met on 2 days"));
    EXPECT_EQ(WeekGlanceText::countTooltip(row), QStringLiteral("Week goal: 20 (4 a day)"));
    EXPECT_EQ(WeekGlanceText::habitName(WeekGlance::Habit::focus()), QStringLiteral("Focus"));
    EXPECT_EQ(WeekGlanceText::habitName(WeekGlance::Habit::reminder(ReminderKind::water)), QStringLiteral("Water"));

    // Calendar and locale are passed in, so the weekday names do not follow the settings of the
    // machine.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const Calendar calendar = Calendar::utc();
    const Date monday = localTime(calendar, 2026, 4, 13);
    EXPECT_EQ(WeekGlanceText::dayTooltip(monday, 2, 4, calendar, english), QStringLiteral("Mon: 2 of 4"));
    EXPECT_EQ(WeekGlanceText::dayLetter(monday, calendar, english), QStringLiteral("M"));
    EXPECT_EQ(WeekGlanceText::dayLetter(monday, calendar, QLocale::c()), QStringLiteral("M"))
        << "a letter, not the C locale's day number";
}

}  // namespace
