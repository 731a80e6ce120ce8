/*
 * Checks the one-line comment on a week's progress. A glance holds the seven days and a row per
 * habit; from it and the current time WeekLines works out a situation, gathers the values its
 * templates may use, drops templates whose values are missing, and picks one by a seed. The seed
 * comes from the date and the part of the day, so the line stays put for hours and then changes.
 * The fixture fixes the calendar and schedule so that each step can be tested with plain dates.
 */
#include "Lines/WeekLines.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

using Habit = WeekGlance::Habit;
using WeekLines::Situation;

// A row's pace is done divided by goalSoFar, while goal alone decides whether the week's target is
// met. The two are set independently so that tests can combine them freely.
WeekGlance::Row weekRow(Habit habit, int done, int goal, int goalSoFar) {
    WeekGlance::Row row;
    row.habit = habit;
    row.done = done;
    row.goal = goal;
    row.goalSoFar = goalSoFar;
    return row;
}

const Habit weekStand = Habit::reminder(ReminderKind::stand);
const Habit weekStretch = Habit::reminder(ReminderKind::stretch);
const Habit weekWater = Habit::reminder(ReminderKind::water);

// The week of Sunday 1 March 2026 in UTC; Monday to Friday are working days.
struct WeekFixture : ::testing::Test {
    Calendar calendar = Calendar::utc();
    WorkSchedule weekdays = [] {
        std::vector<WorkDay> days(7, WorkDay::standard());
        // Index 0 is Sunday and index 6 Saturday, matching the order of the days in the glance.
        // That makes Friday the last working day.
        days[0].enabled = false;
        days[6].enabled = false;
        return WorkSchedule(days, 5, std::nullopt);
    }();

    Date at(int day, int hour) const { return localTime(calendar, 2026, 3, day, hour); }
    // Builds the glance by hand from the seven midnights starting on Sunday the 1st. The index of
    // today stays unset when the given time falls outside that week.
    WeekGlance glance(std::vector<WeekGlance::Row> rows, Date now) const {
        WeekGlance g;
        for (int d = 0; d < 7; ++d) g.days.push_back(at(1 + d, 0));
        // Compares midnights, so any hour of a day finds the same index.
        for (int d = 0; d < 7; ++d)
            if (g.days[std::size_t(d)] == calendar.startOfDay(now)) g.todayIndex = d;
        g.rows = std::move(rows);
        return g;
    }
    std::optional<Situation> situation(std::vector<WeekGlance::Row> rows, Date now, bool quiet = false) const {
        return WeekLines::situation(glance(std::move(rows), now), now, calendar, weekdays, quiet);
    }
};

TEST_F(WeekFixture, Situations) {
    const Date tuesday = at(3, 9);
    const Date friday = at(6, 9);
    const Date saturday = at(7, 9);
    struct Case {
        const char* rule;
        std::vector<WeekGlance::Row> rows;
        Date now;
        bool quiet;
        std::optional<Situation> expected;
    };
    // The order of the checks shows in the overlaps: nothing done counts as fresh even on Friday,
    // and a day off wins over a poor pace of 3 out of 20. Pace decides the rest. With 10 due so
    // far, 12 done scores 1.2 and 5 scores 0.5, which makes a leader and a laggard. A lone 0.5 is
    // behind, but 0.6 is already steady. With nothing due yet the score is 1, which avoids a
    // division by zero. Quiet turns the situations that point out a shortfall into steady.
    const Case cases[] = {
        {"no rows", {}, tuesday, false, std::nullopt},
        {"nothing done, even on the last day", {weekRow(weekStand, 0, 20, 16)}, friday, false, Situation::fresh},
        {"every goal met",
         {weekRow(weekStand, 20, 20, 8), weekRow(weekWater, 25, 20, 8)},
         tuesday,
         false,
         Situation::complete},
        {"one goal met",
         {weekRow(weekStand, 20, 20, 8), weekRow(weekWater, 1, 20, 8)},
         tuesday,
         false,
         Situation::goalReached},
        {"a day off", {weekRow(weekStand, 3, 20, 20)}, saturday, false, Situation::dayOff},
        {"on pace", {weekRow(weekStand, 8, 20, 8), weekRow(weekWater, 9, 20, 8)}, tuesday, false, Situation::onTrack},
        {"nothing due yet scores 1", {weekRow(weekStand, 1, 20, 0)}, tuesday, false, Situation::onTrack},
        {"1.2 and 0.5",
         {weekRow(weekStand, 12, 40, 10), weekRow(weekWater, 5, 40, 10)},
         tuesday,
         false,
         Situation::leadLag},
        {"1.2 and 0.5, quiet",
         {weekRow(weekStand, 12, 40, 10), weekRow(weekWater, 5, 40, 10)},
         tuesday,
         true,
         Situation::steady},
        {"one row at 0.5", {weekRow(weekStand, 5, 40, 10)}, tuesday, false, Situation::behind},
        {"one row at 0.6", {weekRow(weekStand, 6, 40, 10)}, tuesday, false, Situation::steady},
        {"all below 0.6, quiet", {weekRow(weekStand, 5, 40, 10)}, tuesday, true, Situation::steady},
        {"last working day on pace", {weekRow(weekStand, 10, 40, 10)}, friday, false, Situation::lastDayOnTrack},
        {"last working day behind",
         {weekRow(weekStand, 12, 40, 10), weekRow(weekWater, 5, 40, 10)},
         friday,
         false,
         Situation::lastDayBehind},
        {"last working day behind, quiet", {weekRow(weekStand, 5, 40, 10)}, friday, true, Situation::steady},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(situation(c.rows, c.now, c.quiet), c.expected);
    }
}

TEST_F(WeekFixture, GoalReachedNamesTheDoneAndTheLaggingHabit) {
    const Date tuesday = at(3, 9);
    // The scores are 2/10 = 0.2 for water, 4/8 = 0.5 for stretch and 20/8 = 2.5 for stand. Water
    // comes out as the laggard by score, and stand is both the leader and the finished habit.
    const auto g =
        glance({weekRow(weekWater, 2, 20, 10), weekRow(weekStretch, 4, 20, 8), weekRow(weekStand, 20, 20, 8)}, tuesday);
    const auto values = WeekLines::variables(g, tuesday, calendar, weekdays);
    EXPECT_EQ(values.at(QStringLiteral("done")), QStringLiteral("Stand"));
    EXPECT_EQ(values.at(QStringLiteral("lead")), QStringLiteral("Stand"));
    EXPECT_EQ(values.at(QStringLiteral("lag")), QStringLiteral("Water"));
    // Counts the working days after today: Wednesday, Thursday and Friday.
    EXPECT_EQ(values.at(QStringLiteral("left")), QStringLiteral("3 days"));
    // No seed is passed, so the line must follow from the other arguments alone for this
    // comparison to hold.
    EXPECT_EQ(WeekLines::line(g, tuesday, calendar, weekdays, QString(), false),
              QStringLiteral("Stand's done for the week! Let's give Water some love today."));
}

TEST_F(WeekFixture, LeadAndLagOfTheSameHabit) {
    const Date tuesday = at(3, 9);
    // Equal scores: the first sorted row is both lead and lag, so only "lag" may be set, and only
    // when a different habit is done.
    auto values = WeekLines::variables(glance({weekRow(weekWater, 4, 20, 8), weekRow(weekStand, 4, 20, 8)}, tuesday),
                                       tuesday, calendar, weekdays);
    EXPECT_FALSE(values.contains(QStringLiteral("lead")));
    EXPECT_FALSE(values.contains(QStringLiteral("lag")));
    // Stand scores only 20/40 = 0.5 but has met its goal of 20, so it cannot be the laggard.
    // Water, at 4/4 = 1, is then both leader and laggard: the lead is left out, and the lag stays
    // because the finished habit is a different one.
    values = WeekLines::variables(glance({weekRow(weekStand, 20, 20, 40), weekRow(weekWater, 4, 20, 4)}, tuesday),
                                  tuesday, calendar, weekdays);
    EXPECT_FALSE(values.contains(QStringLiteral("lead")));
    EXPECT_EQ(values.at(QStringLiteral("lag")), QStringLiteral("Water"));
    EXPECT_EQ(values.at(QStringLiteral("done")), QStringLiteral("Stand"));
}

TEST_F(WeekFixture, TheSeedHoldsThroughTheNight) {
    // Two in the morning still belongs to the night before, so the line does not change at
    // midnight.
    EXPECT_EQ(WeekLines::seed(at(3, 2), calendar), WeekLines::seed(at(2, 23), calendar));
    // By five o'clock the new day's first part has begun, exactly one step after the night.
    EXPECT_EQ(WeekLines::seed(at(3, 5), calendar), WeekLines::seed(at(2, 23), calendar) + 1);
    // Each day takes four consecutive seeds, one for each part of the day, and noon falls in the
    // second part, hence the remainder 1.
    EXPECT_EQ(WeekLines::seed(at(3, 12), calendar) % 4, 1);

    // Repeats the check in a zone away from UTC, where counting by UTC days would put the evening
    // and the small hours on the wrong dates.
    const auto newYork = calendarIn("America/New_York");
    EXPECT_EQ(WeekLines::seed(localTime(newYork, 2026, 3, 3, 2), newYork),
              WeekLines::seed(localTime(newYork, 2026, 3, 2, 23), newYork));
    EXPECT_NE(WeekLines::seed(localTime(newYork, 2026, 3, 3, 5), newYork),
              WeekLines::seed(localTime(newYork, 2026, 3, 2, 23), newYork));
    // Days count from the local day that holds 2001-01-01 00:00 UTC: 31 December in New York.
    EXPECT_EQ(WeekLines::seed(localTime(calendar, 2001, 1, 1, 12), calendar), 1);
    // Noon on the same date is one local day past the New York starting day, so the seed is 1 * 4
    // + 1 = 5, against 0 * 4 + 1 = 1 in UTC.
    EXPECT_EQ(WeekLines::seed(localTime(newYork, 2001, 1, 1, 12), newYork), 5);
}

TEST_F(WeekFixture, SeedsPickByMagnitude) {
    // Steady in the morning keeps two templates.
    const Date tuesday = at(3, 9);
    // A score of 6/10 = 0.6 is just enough for steady.
    const auto g = glance({weekRow(weekStand, 6, 40, 10)}, tuesday);
    const QString second = QStringLiteral("Mochi's ready for today's breaks.");
    // With two templates left, 5 picks index 1 and 4 picks index 0. A seed of -3 counts as 3 and
    // also picks index 1; a plain remainder would be negative and no valid index.
    EXPECT_EQ(WeekLines::line(g, tuesday, calendar, weekdays, QStringLiteral("Mochi"), false, 5), second);
    EXPECT_EQ(WeekLines::line(g, tuesday, calendar, weekdays, QStringLiteral("Mochi"), false, -3), second);
    EXPECT_EQ(WeekLines::line(g, tuesday, calendar, weekdays, QStringLiteral("Mochi"), false, 4),
              QStringLiteral("A steady week so far. Let's keep it rolling."));
    // The magnitude of this value does not fit in a signed 64-bit integer, so simply negating it
    // would overflow.
    EXPECT_TRUE(WeekLines::line(g, tuesday, calendar, weekdays, QString(), false, INT64_MIN).has_value());
}

TEST_F(WeekFixture, RendersWithoutACatName) {
    const Date tuesdayNight = at(3, 23);
    // At 5/10 the week is behind, but the late hour selects its own gentler wording.
    const auto behind = glance({weekRow(weekStand, 5, 40, 10)}, tuesdayNight);
    EXPECT_EQ(WeekLines::line(behind, tuesdayNight, calendar, weekdays, QString(), false, 0),
              QStringLiteral("It's late. Your cat says the breaks can wait for tomorrow."));
    const Date tuesday = at(3, 9);
    EXPECT_EQ(WeekLines::line(glance({weekRow(weekStand, 6, 40, 10)}, tuesday), tuesday, calendar, weekdays, QString(),
                              false, 1),
              QStringLiteral("Your cat's ready for today's breaks."));
    EXPECT_EQ(WeekLines::render(QStringLiteral("{cat} naps. {cat} wakes! ok {cat}"), QString(), {}),
              QStringLiteral("Your cat naps. Your cat wakes! ok your cat"));
    EXPECT_EQ(WeekLines::line(glance({weekRow(weekStand, 20, 20, 8)}, tuesdayNight), tuesdayNight, calendar, weekdays,
                              QString(), false, 0),
              QStringLiteral("Every goal met this week. Sleep well!"));
}

TEST_F(WeekFixture, TemplatesMissingAValueAreDropped) {
    // Behind in the afternoon: the second template needs "{left}".
    const Date thursday = at(5, 14);
    // Seed 1 picks the second template. On Thursday only Friday remains, so the value reads "1
    // day", in the singular.
    EXPECT_EQ(WeekLines::line(glance({weekRow(weekStand, 5, 40, 10)}, thursday), thursday, calendar, weekdays,
                              QString(), false, 1),
              QStringLiteral("There's still plenty of week left, 1 day to go."));
    // A glance of last week has no day after today: only the first template is kept.
    auto lastWeek = glance({weekRow(weekStand, 5, 40, 10)}, thursday);
    // Moving by whole days in seconds keeps midnights aligned because this calendar is UTC, which
    // has no clock changes.
    for (auto& day : lastWeek.days) day = day - 7 * 86400;
    // The current time now lies outside the glance, as it does when an old glance is still on
    // hand.
    lastWeek.todayIndex = std::nullopt;
    EXPECT_EQ(WeekLines::situation(lastWeek, thursday, calendar, weekdays, false), Situation::behind);
    EXPECT_FALSE(WeekLines::variables(lastWeek, thursday, calendar, weekdays).contains(QStringLiteral("left")));
    // The same seed of 1 now lands on the first template, since the choice is made among those
    // left after dropping, not among the full list.
    EXPECT_EQ(WeekLines::line(lastWeek, thursday, calendar, weekdays, QString(), false, 1),
              QStringLiteral("Every break counts. Let's take the next one together."));
}

TEST_F(WeekFixture, FocusOnlyGlanceSpeaksOfFocusSessionsAndKeepsTheCatsName) {
    const Date thursday = at(5, 14);
    // The same template as in the last check above, with "break" replaced by "focus session"
    // because the glance has no break habit.
    EXPECT_EQ(WeekLines::line(glance({weekRow(Habit::focus(), 5, 40, 10)}, thursday), thursday, calendar, weekdays,
                              QString(), false, 0),
              QStringLiteral("Every focus session counts. Let's take the next one together."));
    const Date monday = at(2, 9);
    // The name contains "break" on purpose: the replacement must apply to the template's words and
    // leave the cat's name whole.
    EXPECT_EQ(WeekLines::line(glance({weekRow(Habit::focus(), 0, 10, 0)}, monday), monday, calendar, weekdays,
                              QStringLiteral("Daybreak"), false, 0),
              QStringLiteral("A fresh week! Daybreak will cheer you on through every focus session."));
    // With a break row as well, nothing is replaced.
    EXPECT_EQ(WeekLines::line(glance({weekRow(weekStand, 0, 10, 0), weekRow(Habit::focus(), 0, 10, 0)}, monday), monday,
                              calendar, weekdays, QStringLiteral("Daybreak"), false, 0),
              QStringLiteral("A fresh week! Daybreak will cheer you on through every break."));
}

TEST_F(WeekFixture, NamesWithBracesAreNotExpanded) {
    // Values go in as plain text in a single pass. Replacing one placeholder after another would
    // turn the "{lag}" inside the cat's name into "Water".
    EXPECT_EQ(WeekLines::render(QStringLiteral("{cat} and {lag}"), QStringLiteral("{lag}{cat}"),
                                {{QStringLiteral("lag"), QStringLiteral("Water")}}),
              QStringLiteral("{lag}{cat} and Water"));
}

}  // namespace
