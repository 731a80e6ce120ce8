/*
 * Tests the weekly statistics on breaks and focus sessions, and the texts built on them. stats()
 * reduces reminder events and sessions to what was offered, taken and focused in the week around a
 * moment; bestTaken() looks for the highest earlier week. Those numbers then feed recap(), which
 * words the past week, and card(), which compares the current week with the one before.
 * recapIsDue() decides separately when a recap may appear. Week borders come from the calendar
 * that is passed in, here Berlin with Sunday first unless a test says otherwise.
 */
#include "Dashboard/WeeklyProgress.h"

#include "Reminders/WorkSchedule.h"
#include "Reminders/EventFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::berlin;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

// Events that share an occurrence belong to one reminder, from its first showing to its
// completion. The tests pass the same id again to link them and a fresh one to keep them apart.
ReminderEvent weekEvent(QUuid occurrence, ReminderAction action, Date at) {
    return whiskerly::testing::historyEvent(ReminderKind::stand, action, at, occurrence);
}

FocusSession weekSession(Date end, bool completed) {
    FocusSession s;
    s.id = QUuid::createUuid();
    // Sessions last 1500 seconds, or 25 minutes, so one that ends shortly after midnight starts on
    // the day before.
    s.start = end - 1500;
    s.end = end;
    s.completed = completed;
    return s;
}

// Berlin, Sunday first: the week of Sunday 13 to Saturday 19 December 2026.
Date december(int day, int hour = 12, int minute = 0) { return localTime(berlin, 2026, 12, day, hour, minute); }

TEST(WeeklyProgress, AMomentAtTheTurnOfTheWeekCountsInTheNewWeekOnly) {
    const QUuid atTheTurn = QUuid::createUuid();
    const Date turn = december(20, 0, 0);  // Sunday 20 December, 00:00: the next week starts
    const std::vector<ReminderEvent> events{
        weekEvent(atTheTurn, ReminderAction::presented, turn),
        weekEvent(atTheTurn, ReminderAction::completed, turn),
    };
    // This session starts at 23:35 on Saturday and ends at the turn. It is counted in the new
    // week, so the end decides, not the start.
    const std::vector<FocusSession> sessions{weekSession(turn, true)};
    // The fields are breaks offered, breaks taken and focus sessions. The turn at 0:00 belongs to
    // the new week alone; counting it as the old week's end too would count everything twice.
    EXPECT_EQ(WeeklyProgress::stats(december(17), events, sessions, berlin), (WeekStats{0, 0, 0}));
    EXPECT_EQ(WeeklyProgress::stats(december(22), events, sessions, berlin), (WeekStats{1, 1, 1}));
}

TEST(WeeklyProgress, StatsCountEachOccurrenceOnceInTheWeekOfEachEvent) {
    const QUuid snoozedThenDone = QUuid::createUuid();
    const QUuid acrossTheTurn = QUuid::createUuid();
    const QUuid lastWeek = QUuid::createUuid();
    // Not in time order, on purpose.
    const std::vector<ReminderEvent> events{
        weekEvent(snoozedThenDone, ReminderAction::completed, december(15, 11)),
        weekEvent(snoozedThenDone, ReminderAction::presented, december(15, 10)),
        weekEvent(snoozedThenDone, ReminderAction::snoozed, december(15, 10, 1)),
        weekEvent(snoozedThenDone, ReminderAction::presented, december(15, 10, 30)),
        weekEvent(acrossTheTurn, ReminderAction::presented, december(19, 23, 50)),
        weekEvent(acrossTheTurn, ReminderAction::completed, december(20, 0, 5)),
        weekEvent(lastWeek, ReminderAction::presented, december(12, 23, 59)),
        weekEvent(lastWeek, ReminderAction::completed, december(13, 0, 5)),
    };
    const std::vector<FocusSession> sessions{
        weekSession(december(14), true),
        weekSession(december(16), false),        // not completed
        weekSession(december(12, 23, 0), true),  // the week before
    };
    // Two are offered: the snoozed occurrence, shown twice but counted once, and the one shown on
    // Saturday at 23:50. Two are taken: the snoozed one and last week's, completed on Sunday at
    // 0:05. Only the completed session of the 14th counts.
    EXPECT_EQ(WeeklyProgress::stats(december(17), events, sessions, berlin), (WeekStats{2, 2, 1}));
    // Offer and completion are each placed by their own time, so a week can have a break taken
    // without any offered.
    EXPECT_EQ(WeeklyProgress::stats(december(22), events, sessions, berlin), (WeekStats{0, 1, 0}));
    EXPECT_EQ(WeeklyProgress::stats(december(10), events, sessions, berlin), (WeekStats{1, 0, 1}));
}

TEST(WeeklyProgress, FractionIsZeroWithoutOffersAndCappedAtOne) {
    // Without offers there is nothing to divide by, so the result is 0 even with 3 taken.
    // Completions carried over from the week before can exceed the offers, hence the cap: 5 of 2
    // gives 1.
    EXPECT_EQ((WeekStats{0, 3, 0}).fraction(), 0.0);
    EXPECT_EQ((WeekStats{2, 1, 0}).fraction(), 0.5);
    EXPECT_EQ((WeekStats{2, 5, 0}).fraction(), 1.0);
}

TEST(WeeklyProgress, BestTakenLooksOnlyAtEarlierWeeks) {
    std::vector<ReminderEvent> events;
    const auto done = [&](QUuid occurrence, Date at) {
        events.push_back(weekEvent(occurrence, ReminderAction::completed, at));
    };
    for (int i = 0; i < 4; ++i) done(QUuid::createUuid(), december(17, 9 + i));  // this week
    // The four completions of this week are left out, and without earlier weeks the best is 0.
    // recap() relies on that 0 to hold back its best-week line.
    EXPECT_EQ(WeeklyProgress::bestTaken(december(17), events, berlin), 0) << "a history that starts this week";
    const QUuid twice = QUuid::createUuid();
    // Two completions of one occurrence count once. With the one on the 10th, the week of 6
    // December comes to 2, not 3.
    done(twice, december(8));
    done(twice, december(9));
    done(QUuid::createUuid(), december(10));  // week of 6 December: 2 occurrences
    done(QUuid::createUuid(), december(1));   // week of 29 November: 1
    // Showing or skipping a break does not take it. If these two counted, the week of 29 November
    // would reach 3 and become the best.
    events.push_back(weekEvent(QUuid::createUuid(), ReminderAction::presented, december(2)));
    events.push_back(weekEvent(QUuid::createUuid(), ReminderAction::skipped, december(3)));
    EXPECT_EQ(WeeklyProgress::bestTaken(december(17), events, berlin), 2);
    EXPECT_EQ(WeeklyProgress::bestTaken(december(13, 0, 0), events, berlin), 2) << "the week's first moment";
    // Seen from 7 December, the week of the 6th is the current one, so only the single break of
    // the week before is left.
    EXPECT_EQ(WeeklyProgress::bestTaken(december(7), events, berlin), 1);
    // On the 20th a new week begins, and the four breaks of the 17th become an earlier week.
    EXPECT_EQ(WeeklyProgress::bestTaken(december(20), events, berlin), 4);
}

TEST(WeeklyProgress, RecapPicksItsWordingByCaseAndParity) {
    struct Case {
        const char* rule;
        int taken;
        int takenBefore;
        int bestBefore;
        int variant;
        std::optional<QString> expected;
    };
    const QString steadyEven = QStringLiteral("3 breaks last week, nice and steady. One more this week?");
    const QString steadyOdd = QStringLiteral("Another steady week, 3 breaks. Your back says thanks.");
    // The part in braces is expected back unchanged: recap() returns it as a placeholder and does
    // not resolve it.
    const QString best = QStringLiteral("5 breaks last week, our best week yet! Proud of you{, pal}.");
    const QString habit = QStringLiteral("5 breaks last week! We're building a good habit{, pal}.");
    const QString more = QStringLiteral("5 breaks last week, 3 more than before. Look at us go!");
    const QString freshOdd = QStringLiteral("New week, fresh start. I'll be right here to remind you.");
    const QString freshEven = QStringLiteral("Last week got busy, huh? No worries{, pal}. New week, fresh start.");
    // Equal counts are steady. More than before gives the best line, whatever the variant, if it
    // also beats an earlier best above 0. Otherwise a rise uses the variant's parity, but a rise
    // from 0 reads as habit even when the variant is even, since "more than before" needs an
    // earlier count. A fall uses parity alone. In C++ -3 % 2 is -1, not 1, and such a variant is
    // expected to read like an even one.
    const Case cases[] = {
        {"steady, variant 10", 3, 3, 9, 10, steadyEven},
        {"steady, variant 11", 3, 3, 9, 11, steadyOdd},
        {"steady, variant -3 counts as even", 3, 3, 9, -3, steadyEven},
        {"best ever, variant 10", 5, 2, 4, 10, best},
        {"best ever, variant 11", 5, 2, 4, 11, best},
        {"best ever, variant -3", 5, 2, 4, -3, best},
        {"equal to the best is not best", 5, 2, 5, 11, habit},
        {"no earlier weeks never gives the best line", 5, 2, 0, 10, more},
        {"up, variant 11", 5, 2, 9, 11, habit},
        {"up, variant 10", 5, 2, 9, 10, more},
        {"up, variant -3", 5, 2, 9, -3, more},
        {"up from nothing, even", 5, 0, 9, 10, habit},
        {"down, variant 11", 2, 4, 9, 11, freshOdd},
        {"down, variant 10", 2, 4, 9, 10, freshEven},
        {"down, variant -3", 2, 4, 9, -3, freshEven},
        {"one break still reads breaks", 1, 1, 9, 10,
         QStringLiteral("1 breaks last week, nice and steady. One more this week?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The 6 offered breaks matter only by not being zero, since a week that offered none has
        // no recap at all.
        EXPECT_EQ(WeeklyProgress::recap({6, c.taken, 0}, {6, c.takenBefore, 0}, c.bestBefore, c.variant), c.expected);
    }
}

TEST(WeeklyProgress, NoRecapWhenLastWeekOfferedNothing) {
    // A break taken from an earlier offer and a focus session do not help: with 0 offered there is
    // no recap.
    EXPECT_EQ(WeeklyProgress::recap({0, 2, 1}, {5, 1, 0}, 1, 10), std::nullopt);
}

TEST(WeeklyProgress, RecapIsDueOnAWorkingMomentOfANewWeek) {
    const WorkSchedule schedule;  // every day 9:00 to 18:00
    // The due check receives working time as a function, so it needs no knowledge of schedules and
    // a test can replace it.
    const auto working = [&](Date moment) { return schedule.isWorking(moment, berlin); };
    const Date thursday = december(17, 10);
    // Same ISO week number, a year apart.
    const Date yearBefore = localTime(berlin, 2025, 12, 18, 10);
    // Guards the last row below: if the two week numbers differed, that row would pass even for
    // code that compares week numbers without the year.
    ASSERT_EQ(berlin.localDay(thursday).weekNumber(), berlin.localDay(yearBefore).weekNumber());
    struct Case {
        const char* rule;
        Date now;
        std::optional<Date> lastShown;
        bool expected;
    };
    // Both conditions must hold: now is working time, and the recap was not yet shown in the
    // current week. The week began on Sunday the 13th, so a showing that day at 9:30 blocks
    // another, while one on Saturday the 12th does not.
    const Case cases[] = {
        {"never shown, working", thursday, std::nullopt, true},
        {"never shown, off hours", december(17, 20), std::nullopt, false},
        {"shown last week, off hours", december(17, 20), december(8), false},
        {"shown earlier this week", thursday, december(13, 9, 30), false},
        {"shown last week", thursday, december(12, 17), true},
        {"shown in the same week number of last year", thursday, yearBefore, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(WeeklyProgress::recapIsDue(c.now, c.lastShown, working, berlin), c.expected);
    }
}

TEST(WeeklyProgress, TheCalendarsFirstWeekdayStartsTheWeek) {
    const Calendar mondayFirst = calendarIn("Europe/Berlin", 2);
    // Takes working hours out of the question, so that the outcome rests on the week border alone.
    const auto always = [](Date) { return true; };
    const Date sunday = december(13);
    const Date monday = december(14);
    // Sunday 13 and Monday 14 December share a week when weeks start on Sunday. With Monday first
    // they lie in two weeks, so the recap is due again and the completion on Sunday no longer
    // counts.
    EXPECT_FALSE(WeeklyProgress::recapIsDue(monday, sunday, always, berlin));
    EXPECT_TRUE(WeeklyProgress::recapIsDue(monday, sunday, always, mondayFirst));
    const std::vector<ReminderEvent> events{weekEvent(QUuid::createUuid(), ReminderAction::completed, sunday)};
    EXPECT_EQ(WeeklyProgress::stats(monday, events, {}, berlin).taken, 1);
    EXPECT_EQ(WeeklyProgress::stats(monday, events, {}, mondayFirst).taken, 0);
}

TEST(WeeklyProgress, TheCardWordsThisWeekAgainstLastWeek) {
    struct Case {
        const char* rule;
        WeekStats thisWeek;
        WeekStats lastWeek;
        const char* catName;
        WeeklyCard expected;
    };
    using Comparison = WeeklyCard::Comparison;
    const QString fresh = QStringLiteral("A fresh week! Mochi will cheer you on through every break.");
    // The expected fields are title, count line, fraction, encouragement, focus line, comparison
    // and empty line. Without offers the empty line replaces encouragement and comparison, even if
    // focus sessions exist. Otherwise the fraction picks the encouragement: 0.8 and 1 are
    // wonderful, 0.5 is happy, a third or nothing gets the gentle line. The comparison needs at
    // least one break taken last week, and its flag is true only for a rise. In the count line the
    // noun follows the offered number: "0 of 1 break", "5 of 2 breaks".
    const Case cases[] = {
        {"a fresh week: no encouragement, no comparison, the empty line", {0, 0, 0}, {5, 4, 1}, "Mochi",
         {QStringLiteral("This week with Mochi"), QStringLiteral("0 of 0 breaks taken"), 0, std::nullopt,
          QStringLiteral("No focus sessions yet this week"), std::nullopt, fresh}},
        {"a fresh week of an unnamed cat", {0, 0, 2}, {0, 0, 0}, "",
         {QStringLiteral("This week with your cat"), QStringLiteral("0 of 0 breaks taken"), 0, std::nullopt,
          QStringLiteral("2 focus sessions this week"), std::nullopt,
          QStringLiteral("A fresh week! Your cat will cheer you on through every break.")}},
        {"1 offered, none taken; nothing last week", {1, 0, 1}, {0, 0, 0}, "Mochi",
         {QStringLiteral("This week with Mochi"), QStringLiteral("0 of 1 break taken"), 0,
          QStringLiteral("Every break counts, let's take the next one together."),
          QStringLiteral("1 focus session this week"), std::nullopt, std::nullopt}},
        {"0.8 is wonderful, one more than last week", {5, 4, 0}, {6, 3, 0}, "Mochi",
         {QStringLiteral("This week with Mochi"), QStringLiteral("4 of 5 breaks taken"), 0.8,
          QStringLiteral("Wonderful week so far, keep it going!"), QStringLiteral("No focus sessions yet this week"),
          Comparison{QStringLiteral("1 more break than last week. Keep it up!"), true}, std::nullopt}},
        {"0.5 makes the cat happy, steady", {4, 2, 0}, {3, 2, 0}, "",
         {QStringLiteral("This week with your cat"), QStringLiteral("2 of 4 breaks taken"), 0.5,
          QStringLiteral("You're doing great, your cat is happy!"), QStringLiteral("No focus sessions yet this week"),
          Comparison{QStringLiteral("Steady as last week. Nicely done!"), false}, std::nullopt}},
        {"more taken than offered is capped at 1, three more", {2, 5, 0}, {9, 2, 0}, "Mochi",
         {QStringLiteral("This week with Mochi"), QStringLiteral("5 of 2 breaks taken"), 1,
          QStringLiteral("Wonderful week so far, keep it going!"), QStringLiteral("No focus sessions yet this week"),
          Comparison{QStringLiteral("3 more breaks than last week. Keep it up!"), true}, std::nullopt}},
        {"behind last week's single break", {3, 0, 0}, {2, 1, 0}, "Mochi",
         {QStringLiteral("This week with Mochi"), QStringLiteral("0 of 3 breaks taken"), 0,
          QStringLiteral("Every break counts, let's take the next one together."),
          QStringLiteral("No focus sessions yet this week"),
          Comparison{QStringLiteral("Last week: 1 break. You can catch up, one break at a time."), false},
          std::nullopt}},
        {"behind last week's breaks", {3, 1, 0}, {8, 6, 0}, "Mochi",
         {QStringLiteral("This week with Mochi"), QStringLiteral("1 of 3 breaks taken"), 1.0 / 3.0,
          QStringLiteral("Every break counts, let's take the next one together."),
          QStringLiteral("No focus sessions yet this week"),
          Comparison{QStringLiteral("Last week: 6 breaks. You can catch up, one break at a time."), false},
          std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // An empty name becomes "your cat" within a sentence and "Your cat" at the start of one,
        // so the two places need different capitals.
        EXPECT_EQ(WeeklyProgress::card(c.thisWeek, c.lastWeek, QString::fromUtf8(c.catName)), c.expected);
    }
}

}  // namespace
