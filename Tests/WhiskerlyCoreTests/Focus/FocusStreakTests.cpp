/*
 * Follows a focus streak through its whole life: counting a day, breaking over a missed working
 * day, cheering, taking a day back and rebuilding from past sessions, and then the texts shown for
 * it. The functions take a record and return a new one, so the tests pass each result into the
 * next call as the app would from session to session. Moments are turned into days by the calendar
 * given with the call, mostly Berlin around the clock change of 30 March 2025, and the schedule
 * decides which days may be skipped.
 */
#include "Focus/FocusStreak.h"
#include "Reminders/StreakFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;
namespace Cheers = StreakCheers;

namespace {

using whiskerly::testing::berlin;

WorkSchedule weekdays() { return whiskerly::testing::weekdaySchedule(); }
WorkSchedule allDaysOff() { return whiskerly::testing::allDaysOffSchedule(); }
// Defaults to the middle of the afternoon, far from midnight, so that tests which do not care
// about the hour land clearly inside the day.
Date at(int month, int day, int hour = 15, int minute = 0) { return whiskerly::testing::berlin2025(month, day, hour, minute); }
Date dayStart(int month, int day) { return at(month, day, 0, 0); }

// Counts a day with a goal of 1.
FocusStreak::Outcome countDay(const FocusStreakRecord& record, Date moment, int count = 1,
                              const WorkSchedule& schedule = weekdays()) {
    return FocusStreak::completed(record, moment, count, 1, schedule, berlin);
}

// Builds a record as if the run had been counted day by day. A best longer than the run must come
// from an earlier run and goes into bestBeforeRun; otherwise the run itself is the best and 0 is
// stored. For example, 2 days with a best of 5 gives bestBeforeRun 5, while 5 days with a best of
// 5 gives 0.
FocusStreakRecord runOf(int days, Date lastDay, int best) {
    FocusStreakRecord record;
    record.current = days;
    record.best = best;
    record.lastDay = berlin.startOfDay(lastDay);
    record.bestBeforeRun = best > days ? best : 0;
    record.recordCheered = record.bestBeforeRun >= 3;
    record.bestDayCount = 1;
    // The milestones rise, so the last one that fits stays: a run of 5 ends with 3, a run of 2
    // with 0.
    for (int m : FocusStreak::milestones)
        if (m <= days) record.celebrated = m;
    return record;
}

// A session of 25 minutes, 1500 seconds, placed by its end. The random id keeps sessions apart
// when several end on the same day.
FocusSession completedAt(Date end, bool completed = true) {
    return FocusSession{QUuid::createUuid(), end - 1500, end, 25, 1500, completed};
}

TEST(FocusStreak, TheDayCountsOnceTheGoalIsReached) {
    // With 1 of 2 sessions done the run stays at 0, but the busiest-day count already moves, since
    // it does not depend on the goal.
    const auto first = FocusStreak::completed({}, at(3, 28, 10), 1, 2, weekdays(), berlin);
    EXPECT_EQ(first.record.current, 0);
    EXPECT_FALSE(first.record.lastDay.has_value());
    EXPECT_EQ(first.record.bestDayCount, 1);
    EXPECT_EQ(first.cheer, std::nullopt);

    const auto second = FocusStreak::completed(first.record, at(3, 28, 11), 2, 2, weekdays(), berlin);
    EXPECT_EQ(second.record.current, 1);
    EXPECT_EQ(second.record.best, 1);
    EXPECT_EQ(second.record.lastDay, dayStart(3, 28));
    EXPECT_EQ(second.record.bestDayCount, 2);
    EXPECT_TRUE(FocusStreak::countsToday(second.record, at(3, 28, 23, 59), berlin));

    // A third session the same day changes nothing but the day's count.
    const auto third = FocusStreak::completed(second.record, at(3, 28, 12), 3, 2, weekdays(), berlin);
    EXPECT_EQ(third.record.current, 1);
    EXPECT_EQ(third.record.bestDayCount, 3);

    // A goal below 1 counts as 1.
    EXPECT_EQ(FocusStreak::completed({}, at(3, 28), 1, 0, weekdays(), berlin).record.current, 1);
    // A goal of -2 is raised to 1, and 0 sessions do not reach it.
    EXPECT_EQ(FocusStreak::completed({}, at(3, 28), 0, -2, weekdays(), berlin).record.current, 0);
}

// Saturday and Sunday are off, so the run must last until Monday. Sunday is an hour short, which
// puts only 71 hours between the start of Friday and the start of Monday; counting days as blocks
// of 24 hours would go wrong here, five minutes past midnight.
TEST(FocusStreak, DaysOffKeepTheRunAcrossADaylightSavingWeekend) {
    const auto friday = runOf(4, at(3, 28), 4);
    EXPECT_EQ(FocusStreak::current(friday, at(3, 29), weekdays(), berlin), 4);
    EXPECT_EQ(FocusStreak::current(friday, at(3, 30, 23, 59), weekdays(), berlin), 4);
    const auto monday = countDay(friday, at(3, 31, 0, 5));
    EXPECT_EQ(monday.record.current, 5);
    EXPECT_EQ(monday.record.lastDay, dayStart(3, 31));
    EXPECT_EQ(monday.record.best, 5);
    EXPECT_EQ(FocusStreak::current(monday.record, at(4, 1), weekdays(), berlin), 5);
}

TEST(FocusStreak, AMissedWorkingDayBreaksTheRun) {
    const auto monday = runOf(2, at(3, 31), 5);
    EXPECT_EQ(FocusStreak::current(monday, at(4, 1), weekdays(), berlin), 2) << "Tuesday: yesterday counted";
    // The current value is worked out on reading. Nothing writes the broken run into the record,
    // so a caller that shows record.current directly would still show 2 on this Wednesday.
    EXPECT_EQ(FocusStreak::current(monday, at(4, 2), weekdays(), berlin), 0) << "Wednesday: Tuesday was missed";
    EXPECT_EQ(monday.current, 2) << "the record keeps the old run until the next counted day";

    const auto wednesday = countDay(monday, at(4, 2));
    // The counted day starts a new run at 1. The old best of 5 moves to bestBeforeRun as the mark
    // to beat, and both cheer flags are cleared so the new run can earn its cheers again.
    EXPECT_EQ(wednesday.record.current, 1);
    EXPECT_EQ(wednesday.record.bestBeforeRun, 5);
    EXPECT_EQ(wednesday.record.celebrated, 0);
    EXPECT_FALSE(wednesday.record.recordCheered);
    EXPECT_EQ(wednesday.record.best, 5);
    EXPECT_EQ(FocusStreak::current({}, at(4, 2), weekdays(), berlin), 0);
}

TEST(FocusStreak, MilestonesAreCheeredOncePerRun) {
    FocusStreakRecord record;
    std::vector<std::optional<StreakCheer>> cheers;
    for (int day : {24, 25, 26, 27}) {
        auto outcome = countDay(record, at(3, day));
        cheers.push_back(outcome.cheer);
        record = outcome.record;
        // A second session on a counted day does not lengthen the run. It does raise the
        // busiest-day count from 1 to 2, but that is too small for a cheer.
        EXPECT_EQ(countDay(record, at(3, day, 18), 2).cheer, std::nullopt) << "the same day again";
    }
    EXPECT_EQ(cheers, (std::vector<std::optional<StreakCheer>>{std::nullopt, std::nullopt, Cheers::Milestone{3},
                                                               std::nullopt}));
    EXPECT_EQ(record.celebrated, 3);

    // Broken on Friday 28; a new run from Monday 31 reaches 3 again on Wednesday and is cheered
    // again, because the new run starts with nothing celebrated. The old best of 4 is not beaten.
    record = countDay(record, at(3, 31)).record;
    EXPECT_EQ(record.current, 1);
    EXPECT_EQ(record.celebrated, 0);
    record = countDay(record, at(4, 1)).record;
    const auto third = countDay(record, at(4, 2));
    EXPECT_EQ(third.cheer, StreakCheer(Cheers::Milestone{3}));
}

TEST(FocusStreak, ANewLongestRunBeatsTheMilestoneCheer) {
    // With a best of 6 the seventh day is both a milestone and a new record. The busiest-day count
    // of 1 keeps that third kind of cheer out of the way, as one session a day never beats it.
    FocusStreakRecord record;
    record.best = 6;
    record.bestDayCount = 1;
    std::vector<std::optional<StreakCheer>> cheers;
    // Monday 10 March to Tuesday 18 March, weekend off: eight counted days.
    for (int day : {10, 11, 12, 13, 14, 17, 18, 19}) {
        auto outcome = countDay(record, at(3, day));
        cheers.push_back(outcome.cheer);
        record = outcome.record;
    }
    EXPECT_EQ(cheers[2], StreakCheer(Cheers::Milestone{3}));
    // The cheer carries the new length and the best it has passed, 7 and 6.
    EXPECT_EQ(cheers[6], StreakCheer((Cheers::LongestStreak{7, 6})));
    EXPECT_EQ(cheers[7], std::nullopt) << "one record cheer per run";
    EXPECT_EQ(record.celebrated, 7) << "the milestone is marked even though the record cheer won";
    EXPECT_EQ(record.best, 8);
    for (size_t i : {0u, 1u, 3u, 4u, 5u}) EXPECT_EQ(cheers[i], std::nullopt) << i;

    // A best of 2 is beaten silently: the third day gives its milestone.
    FocusStreakRecord small;
    small.best = 2;
    std::optional<StreakCheer> last;
    for (int day : {10, 11, 12}) {
        auto outcome = countDay(small, at(3, day));
        small = outcome.record;
        last = outcome.cheer;
    }
    EXPECT_EQ(last, StreakCheer(Cheers::Milestone{3}));
    // Day three did pass the old best of 2, yet the flag stays off because no record cheer was
    // given.
    EXPECT_FALSE(small.recordCheered);
}

// Goals of 5 keep the run from counting until the fifth session, so the first cheers here can only
// come from the day's count. A previous busiest day of 2 is passed in silence, while one of 3 is
// enough for a cheer.
TEST(FocusStreak, TheBusiestDayIsCheeredOnceADayAboveTheFloor) {
    FocusStreakRecord record;
    record.bestDayCount = 2;
    auto outcome = FocusStreak::completed(record, at(3, 28), 3, 5, weekdays(), berlin);
    EXPECT_EQ(outcome.record.bestDayCount, 3);
    EXPECT_EQ(outcome.cheer, std::nullopt) << "a previous best of 2 is below the floor";

    const auto fourth = FocusStreak::completed(outcome.record, at(3, 31, 10), 4, 5, weekdays(), berlin);
    EXPECT_EQ(fourth.cheer, StreakCheer(Cheers::MostInADay{4}));
    // The day of the cheer is stored as the start of the day, which is how the next session knows
    // that today had its cheer.
    EXPECT_EQ(fourth.record.dayRecordCheeredOn, dayStart(3, 31));
    const auto fifth = FocusStreak::completed(fourth.record, at(3, 31, 11), 5, 5, weekdays(), berlin);
    EXPECT_EQ(fifth.record.bestDayCount, 5);
    EXPECT_EQ(fifth.cheer, std::nullopt) << "already cheered today";
    EXPECT_EQ(fifth.record.current, 1);

    // A milestone wins over the daily record on the same session.
    auto run = runOf(2, at(3, 27), 2);
    run.bestDayCount = 3;
    const auto both = FocusStreak::completed(run, at(3, 28), 4, 4, weekdays(), berlin);
    EXPECT_EQ(both.cheer, StreakCheer(Cheers::Milestone{3}));
    EXPECT_EQ(both.record.bestDayCount, 4);
    // The day is marked as cheered although the milestone was shown, so a fifth session would not
    // bring the daily record up late.
    EXPECT_EQ(both.record.dayRecordCheeredOn, dayStart(3, 28));
}

TEST(FocusStreak, FourHundredDaysOffKeepARunAndOneMoreEndsIt) {
    const auto off = allDaysOff();
    const auto record = runOf(5, at(1, 1), 5);
    // From 1 January, 401 days ahead leaves 400 days off in between, which the run still survives;
    // 402 leaves 401 and the run starts again at 1. The search back over days off is thus bounded.
    // A session on a day off counts too, as the 6 shows.
    const Date within = berlin.addingDays(401, at(1, 1));
    const Date beyond = berlin.addingDays(402, at(1, 1));
    EXPECT_EQ(FocusStreak::completed(record, within, 1, 1, off, berlin).record.current, 6);
    EXPECT_EQ(FocusStreak::completed(record, beyond, 1, 1, off, berlin).record.current, 1);
}

TEST(FocusStreak, TakingTodayBack) {
    // Undoing the first and only day leads back to nothing: the best of 1 came from this run alone
    // and goes with it.
    const auto one = countDay({}, at(3, 31)).record;
    const auto none = FocusStreak::uncounted(one, at(3, 31, 20), weekdays(), berlin);
    EXPECT_EQ(none.current, 0);
    EXPECT_EQ(none.best, 0);
    EXPECT_FALSE(none.lastDay.has_value());

    // Monday after a weekend off: the last day goes back to Friday, across the clock change.
    auto four = runOf(4, at(3, 31), 9);
    four.celebrated = 3;
    const auto back = FocusStreak::uncounted(four, at(3, 31, 20), weekdays(), berlin);
    EXPECT_EQ(back.current, 3);
    EXPECT_EQ(back.lastDay, dayStart(3, 28));
    EXPECT_EQ(back.best, 9) << "a best from another run stays";
    // The milestone stays marked, so counting today again does not repeat its cheer.
    EXPECT_EQ(back.celebrated, 3);
    EXPECT_EQ(FocusStreak::current(back, at(3, 31), weekdays(), berlin), 3);

    // The run was the best: the best falls back with it, not below the best before the run.
    auto leading = runOf(4, at(3, 31), 4);
    leading.bestBeforeRun = 2;
    // The run falls from 4 to 3 and the best before it was 2, so the best becomes 3. With 4 before
    // the run, as below, the best stays 4.
    EXPECT_EQ(FocusStreak::uncounted(leading, at(3, 31), weekdays(), berlin).best, 3);
    leading.bestBeforeRun = 4;
    EXPECT_EQ(FocusStreak::uncounted(leading, at(3, 31), weekdays(), berlin).best, 4);

    // No working day in the week before: the last day is gone.
    EXPECT_FALSE(FocusStreak::uncounted(runOf(4, at(3, 31), 4), at(3, 31), allDaysOff(), berlin).lastDay);
    // Not counted today: unchanged.
    const auto friday = runOf(4, at(3, 28), 4);
    // Nothing was counted on Monday, so there is no day to take back and Friday's run is returned
    // untouched.
    EXPECT_EQ(FocusStreak::uncounted(friday, at(3, 31), weekdays(), berlin), friday);
}

TEST(FocusStreak, RebuildingFromHistory) {
    // No history, or one made only of stopped sessions, gives the same record as a fresh start.
    EXPECT_EQ(FocusStreak::rebuilt({}, 2, weekdays(), berlin), FocusStreakRecord());
    EXPECT_EQ(FocusStreak::rebuilt({completedAt(at(3, 28), false), completedAt(at(3, 31), false)}, 1, weekdays(),
                                   berlin),
              FocusStreakRecord());

    // Given out of order: Thursday 27 (two), Friday 28 (one: below the goal of 2),
    // Monday 31 (three), Tuesday 1 April (two), plus a stopped session.
    const std::vector<FocusSession> history{
        completedAt(at(4, 1, 9)),  completedAt(at(3, 27, 9)), completedAt(at(3, 31, 9)),
        completedAt(at(3, 27, 11)), completedAt(at(3, 28, 9)), completedAt(at(3, 31, 10)),
        completedAt(at(3, 31, 11)), completedAt(at(4, 1, 10)), completedAt(at(4, 1, 11), false),
    };
    const auto record = FocusStreak::rebuilt(history, 2, weekdays(), berlin);
    EXPECT_EQ(record.current, 2) << "Friday missed the goal, so the run is Monday and Tuesday";
    EXPECT_EQ(record.best, 2);
    EXPECT_EQ(record.lastDay, dayStart(4, 1));
    EXPECT_EQ(record.bestDayCount, 3);
    EXPECT_EQ(record.celebrated, 0);
    // Thursday alone made a run of 1 before Friday broke it, and that is the mark the new run had
    // to beat. At 2 it has passed it, so the record cheer counts as already given.
    EXPECT_EQ(record.bestBeforeRun, 1);
    EXPECT_TRUE(record.recordCheered);
    // The mark is set to the last day in the history and not to Monday, the busiest one, so the
    // rebuild does not lead to a daily cheer on that last day.
    EXPECT_EQ(record.dayRecordCheeredOn, dayStart(4, 1));

    // Five days in a row: the milestone already reached is marked as cheered.
    std::vector<FocusSession> week;
    for (int day : {24, 25, 26, 27, 28}) week.push_back(completedAt(at(3, day)));
    const auto five = FocusStreak::rebuilt(week, 1, weekdays(), berlin);
    EXPECT_EQ(five.current, 5);
    EXPECT_EQ(five.celebrated, 3);
    // The sixth day is no milestone, and the 3 reached earlier must not be cheered late just
    // because the record was rebuilt.
    EXPECT_EQ(countDay(five, at(3, 31)).cheer, std::nullopt);
}

TEST(FocusStreak, RestoringFromHistoryKeepsTheBestValues) {
    // The run was taken back to nothing (no last day), but the record still knows a best run of
    // 20 days and a busiest day of 9 from long ago.
    FocusStreakRecord stored;
    stored.best = 20;
    stored.bestDayCount = 9;
    stored.dayRecordCheeredOn = dayStart(1, 15);
    std::vector<FocusSession> recent;
    for (int day : {25, 26, 27, 28}) recent.push_back(completedAt(at(3, day)));

    const auto restored = FocusStreak::restored(stored, recent, 1, weekdays(), berlin);
    EXPECT_EQ(restored.current, 4);
    EXPECT_EQ(restored.lastDay, dayStart(3, 28));
    EXPECT_EQ(restored.best, 20);
    EXPECT_EQ(restored.bestDayCount, 9);
    // The stored 20 becomes the mark for the rebuilt run of 4. The run has not passed it, so the
    // record cheer stays open and can still be given on day 21.
    EXPECT_EQ(restored.bestBeforeRun, 20);
    EXPECT_FALSE(restored.recordCheered);
    EXPECT_EQ(restored.celebrated, 3);
    EXPECT_EQ(restored.dayRecordCheeredOn, dayStart(3, 28));
    // The next working day neither cheers a false record nor forgets the old best.
    const auto monday = countDay(restored, at(3, 31));
    EXPECT_EQ(monday.record.current, 5);
    EXPECT_EQ(monday.record.best, 20);
    EXPECT_EQ(monday.cheer, std::nullopt);

    // A stored best shorter than the rebuilt run is simply exceeded.
    FocusStreakRecord modest;
    modest.best = 2;
    const auto longer = FocusStreak::restored(modest, recent, 1, weekdays(), berlin);
    EXPECT_EQ(longer.best, 4);
    // With nothing larger in the stored record the result is exactly what a rebuild gives.
    EXPECT_EQ(longer, FocusStreak::rebuilt(recent, 1, weekdays(), berlin));
}

TEST(FocusStreak, RestoringARecordThatHasItsDayOnlyTakesALargerDayCount) {
    // The last day is set, so the stored run of 6 is trusted over the history, which by itself
    // would only show one day. A busiest-day count of 0 is the one gap to fill, here with the 3
    // sessions of Thursday.
    auto stored = runOf(6, at(3, 28), 6);
    stored.bestDayCount = 0;
    std::vector<FocusSession> recent;
    for (int hour : {9, 10, 11}) recent.push_back(completedAt(at(3, 27, hour)));
    const auto restored = FocusStreak::restored(stored, recent, 1, weekdays(), berlin);
    auto expected = stored;
    expected.bestDayCount = 3;
    expected.dayRecordCheeredOn = dayStart(3, 27);
    EXPECT_EQ(restored, expected);

    // A complete record is left alone.
    stored.bestDayCount = 1;
    // The history still shows a day with 3 sessions, but a stored count of 1 is not zero and is
    // kept.
    EXPECT_EQ(FocusStreak::restored(stored, recent, 1, weekdays(), berlin), stored);

    // No last day and nothing in history to rebuild a run from: only the day count may grow.
    FocusStreakRecord empty;
    empty.best = 7;
    const auto keep = FocusStreak::restored(empty, {completedAt(at(3, 27), false)}, 1, weekdays(), berlin);
    EXPECT_EQ(keep, empty);
}

// A last day later than today must not look like a gap or be counted again. The run is kept and
// the last day does not move back, otherwise the same days could be counted twice once the clock
// is right.
TEST(FocusStreak, ALastDayAheadOfTodayKeepsTheRun) {
    // Counted on Tuesday 1 April; then the clock is set back to Monday 31 March.
    const auto tuesday = runOf(5, at(4, 1), 5);
    EXPECT_EQ(FocusStreak::current(tuesday, at(3, 31), weekdays(), berlin), 5);
    const auto monday = countDay(tuesday, at(3, 31));
    // Still 5, not 6: the session on the earlier date adds no day.
    EXPECT_EQ(monday.record.current, 5);
    EXPECT_EQ(monday.record.lastDay, dayStart(4, 1));
    EXPECT_EQ(monday.cheer, std::nullopt);
    // Once the clock is right again the run goes on.
    EXPECT_EQ(countDay(monday.record, at(4, 2)).record.current, 6);

    // A flight west: counted in Tokyo early on a Tuesday, which is still Monday in New York.
    const Calendar tokyo = calendarIn("Asia/Tokyo");
    const Calendar newYork = calendarIn("America/New_York");
    const auto counted =
        FocusStreak::completed(runOf(3, localTime(tokyo, 2025, 3, 31, 12), 3), localTime(tokyo, 2025, 4, 1, 8), 1,
                               1, weekdays(), tokyo)
            .record;
    ASSERT_EQ(counted.current, 4);
    // One hour after the session in Tokyo. The stored day began at midnight in Tokyo, which is 11
    // in the morning of Monday 31 March in New York, so there Monday already counts and the
    // session adds nothing.
    const Date mondayEvening = localTime(newYork, 2025, 3, 31, 20);
    EXPECT_EQ(FocusStreak::current(counted, mondayEvening, weekdays(), newYork), 4);
    const auto there = FocusStreak::completed(counted, mondayEvening, 1, 1, weekdays(), newYork);
    EXPECT_EQ(there.record.current, 4);
    EXPECT_EQ(there.record.best, 4);
    // The stored moment is left as Tokyo wrote it and is not moved to a New York midnight.
    EXPECT_EQ(there.record.lastDay, counted.lastDay);
}

TEST(FocusStreak, NextMilestoneAndFraction) {
    struct Case {
        int streak;
        std::optional<FocusStreak::NextMilestone> next;
        std::optional<double> fraction;
    };
    // The next milestone lies strictly above the streak, so reaching 3 already points to 7, with 4
    // days left. The fraction is the streak divided by that milestone, measured from zero and not
    // from the last one: 3 of 7, not 0 of 4. Below 1, and from 100 on, there is nothing to aim
    // for.
    const Case cases[] = {
        {0, std::nullopt, std::nullopt},
        {-1, std::nullopt, std::nullopt},
        {1, FocusStreak::NextMilestone{3, 2}, 1.0 / 3},
        {2, FocusStreak::NextMilestone{3, 1}, 2.0 / 3},
        {3, FocusStreak::NextMilestone{7, 4}, 3.0 / 7},
        {7, FocusStreak::NextMilestone{14, 7}, 0.5},
        {99, FocusStreak::NextMilestone{100, 1}, 0.99},
        {100, std::nullopt, std::nullopt},
        {250, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.streak);
        EXPECT_EQ(FocusStreak::nextMilestone(c.streak), c.next);
        EXPECT_EQ(FocusStreak::milestoneFraction(c.streak), c.fraction);
    }
}

TEST(FocusStreak, TodayLine) {
    struct Case {
        int streak;
        bool counts;
        int done, goal;
        bool dayOff;
        const char* text;
    };
    // The conditions are tried in order. A counted day wins even on a day off, then a day off is
    // named only if there is a run to keep. Otherwise 0 sessions give "0 of 2", and after the
    // first one the line tells what is left: 1 of 3 leaves 2. A goal of 0 is shown as 1, and 4 of
    // 3 stops at 0 instead of going negative.
    const Case cases[] = {
        {3, true, 2, 2, true, "Done for today \u2713"},
        {3, false, 0, 2, true, "Day off"},
        {0, false, 0, 2, true, "0 of 2 today"},
        {3, false, 0, 2, false, "0 of 2 today"},
        {3, false, 0, 0, false, "0 of 1 today"},
        {3, false, 1, 3, false, "2 to go today"},
        {3, false, 4, 3, false, "0 to go today"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FocusStreak::todayLine(c.streak, c.counts, c.done, c.goal, c.dayOff), QString::fromUtf8(c.text));
    }
}

TEST(FocusStreak, DetailLine) {
    struct Case {
        int streak, best, goal;
        bool counts, dayOff;
        const char* cat;
        const char* text;
    };
    // A streak of 0 comes first, even on a day off, and mentions the best run only if there was
    // one. Next, a day off that was not counted gives the resting text; a counted day praises
    // instead, with "Your cat" when the name is empty. On other days the next milestone is
    // followed by the best, but only while it is longer than the streak: 12 against 5 is shown, 5
    // against 5 is not. Past the last milestone with nothing to beat, the line is empty.
    const Case cases[] = {
        {0, 0, 2, false, false, "Pepper", "Finish 2 focuses today to start a new streak."},
        {0, 1, 1, false, false, "Pepper",
         "Finish a focus today to start a new streak. Your best run was 1 day, let's beat it!"},
        {0, 12, 3, false, true, "", "Finish 3 focuses today to start a new streak. Your best run was 12 days, let's beat it!"},
        {4, 4, 2, false, true, "Pepper", "Rest up, your streak is safe."},
        {5, 5, 2, true, false, "Pepper", "Pepper is proud of you. 2 more days to reach 7!"},
        {6, 6, 2, true, true, "", "Your cat is proud of you. 1 more day to reach 7!"},
        {100, 100, 2, true, false, "Pepper", "Pepper is proud of you."},
        {5, 12, 2, false, false, "Pepper", "2 more days to reach 7. Your best is 12 days."},
        {5, 5, 2, false, false, "Pepper", "2 more days to reach 7."},
        {120, 150, 2, false, false, "Pepper", "Your best is 150 days."},
        {120, 120, 2, false, false, "Pepper", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FocusStreak::detailLine(c.streak, c.best, c.goal, c.counts, c.dayOff, QString::fromUtf8(c.cat)),
                  QString::fromUtf8(c.text));
    }
}

TEST(StreakCheer, Texts) {
    // The part in braces stays in the returned text as it is; text() does not fill it in or drop
    // it.
    EXPECT_EQ(text(Cheers::Milestone{7}), QStringLiteral("7 days of focus in a row! Proud of you{, pal}."));
    EXPECT_EQ(text(Cheers::LongestStreak{7, 6}), QStringLiteral("New record! 7 days in a row, beating your best of 6!"));
    EXPECT_EQ(text(Cheers::MostInADay{4}), QStringLiteral("New record: 4 focus sessions today!"));
    // A break-streak cheer keeps its own words.
    const auto healthy = HealthyStats::Cheer::allStreak(7);
    EXPECT_EQ(text(Cheers::Healthy{healthy}), healthy.text());
    EXPECT_FALSE(healthy.text().isEmpty());
}

}  // namespace
