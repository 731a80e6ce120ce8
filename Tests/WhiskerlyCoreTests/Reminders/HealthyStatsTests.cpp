/*
 * Pins down the streak arithmetic: how one completed break updates a record and which cheers it
 * earns, how a record is built from a whole history, and how daily counts and display texts are
 * formed. Records pass through by value, so each completion returns a new record with its cheers,
 * and the tests feed that record into the next step. Dates are built in the Berlin calendar
 * because the day a break belongs to depends on local midnight, and late March 2026 brings in a
 * 23-hour day.
 */
#include "Reminders/HealthyStats.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using HealthyStats::Cheer;
using HealthyStats::LongestRun;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

using whiskerly::testing::berlin;
const std::set<ReminderKind> allKinds{ReminderKind::stand, ReminderKind::stretch, ReminderKind::water};

// Clocks go forward on Sunday 29 March 2026 in Berlin.
Date march(int day, int hour, int minute = 0) { return localTime(berlin, 2026, 3, day, hour, minute); }

// The last counted day is stored as its local midnight, whatever time is passed in. The first two
// fields start out equal, so a day that extends the run must raise both.
DayStreak runEndingOn(Date day, qint64 current, qint64 celebrated = 0) {
    return {current, current, berlin.startOfDay(day), celebrated};
}

// The count and the set of done kinds already include the break being completed: the first
// stand-up of a day passes 1 and a set that contains stand. Neither is worked out from the record.
HealthyStats::Completed complete(const HealthyRecord& record, ReminderKind kind, Date now, qint64 countToday,
                                 std::set<ReminderKind> doneToday, std::set<ReminderKind> enabled = allKinds) {
    return HealthyStats::completed(record, kind, now, countToday, doneToday, enabled, WorkSchedule(), berlin);
}

TEST(HealthyStats, CompletedCountsTheDayOncePerKind) {
    HealthyRecord record;
    record.started = true;
    record.stand.streak = runEndingOn(march(28, 12), 4, 3);  // Saturday, the day before the clock change

    // Sunday's first stand-up extends the run; Sunday is a 23-hour day.
    const auto first = complete(record, ReminderKind::stand, march(29, 23, 30), 1, {ReminderKind::stand});
    // The stored day is Sunday's midnight, not the 23:30 of the break. The run grows from 4 to 5,
    // and celebrated stays at 3 because 5 earns no cheer.
    EXPECT_EQ(first.record.stand.streak, (DayStreak{5, 5, march(29, 0), 3}));
    EXPECT_EQ(first.record.stand.bestDay, 1);
    EXPECT_TRUE(first.cheers.empty());
    EXPECT_TRUE(first.record.started);

    // A second one the same day changes no streak, only the day's best.
    const auto second = complete(first.record, ReminderKind::stand, march(29, 23, 45), 2, {ReminderKind::stand});
    EXPECT_EQ(second.record.stand.streak, first.record.stand.streak);
    EXPECT_EQ(second.record.stand.bestDay, 2);
    // All three kinds are enabled and only standing is done, so the all-kinds streak has not
    // begun.
    EXPECT_EQ(second.record.all, DayStreak{});
    EXPECT_TRUE(second.cheers.empty());

    // The other kinds are left alone.
    EXPECT_EQ(second.record.stretch, HealthyKindRecord{});
    EXPECT_EQ(second.record.water, HealthyKindRecord{});
}

TEST(HealthyStats, CompletedLeavesStartedAsItWas) {
    const HealthyRecord fresh;
    // A completion carries the flag over from its input and does not set it; building from a
    // history does set it.
    EXPECT_FALSE(complete(fresh, ReminderKind::water, march(20, 10), 1, {ReminderKind::water}).record.started);
}

TEST(HealthyStats, AllKindsCountOnceEveryEnabledKindIsDone) {
    const std::set<ReminderKind> standAndWater{ReminderKind::stand, ReminderKind::water};
    HealthyRecord record;
    record.started = true;
    const Date monday = localTime(berlin, 2026, 6, 15, 10);

    const auto stand = complete(record, ReminderKind::stand, monday, 1, {ReminderKind::stand}, standAndWater);
    // Water is enabled and still open, so the day does not count for all kinds yet.
    EXPECT_EQ(stand.record.all, DayStreak{});
    // A disabled kind's break still counts its own streak but never matters for the all-kinds one.
    const auto stretch = complete(stand.record, ReminderKind::stretch, monday + 60, 1,
                                  {ReminderKind::stand, ReminderKind::stretch}, standAndWater);
    EXPECT_EQ(stretch.record.stretch.streak.current, 1);
    EXPECT_EQ(stretch.record.all, DayStreak{});
    const auto water = complete(stretch.record, ReminderKind::water, monday + 120, 1,
                                {ReminderKind::stand, ReminderKind::stretch, ReminderKind::water}, standAndWater);
    // Water completes the enabled pair, and the day counts from this break on.
    EXPECT_EQ(water.record.all, (DayStreak{1, 1, berlin.startOfDay(monday), 0}));
    const auto again = complete(water.record, ReminderKind::stretch, monday + 180, 2,
                                {ReminderKind::stand, ReminderKind::stretch, ReminderKind::water}, standAndWater);
    // The day is already in the all-kinds streak, so a further break on it leaves the streak at 1.
    EXPECT_EQ(again.record.all, water.record.all);

    // With nothing enabled the all-kinds streak never moves.
    const auto none = complete(record, ReminderKind::water, monday, 1, {ReminderKind::water}, {});
    // An empty set is contained in every set of done kinds, so a bare subset check would count
    // this day. The case needs its own rule.
    EXPECT_EQ(none.record.all, DayStreak{});
    EXPECT_EQ(none.record.water.streak.current, 1);
}

TEST(HealthyStats, MilestoneCheersComeAllKindsFirst) {
    HealthyRecord record;
    record.started = true;
    const Date saturday = march(28, 12);
    // Stand and the all-kinds run are one day short of 7 with only 3 celebrated. Stretch and water
    // stand at 10 with 7 celebrated, so they have no cheer waiting that this stand-up could set
    // off.
    record.stand.streak = runEndingOn(saturday, 6, 3);
    record.stretch.streak = runEndingOn(saturday, 10, 7);
    record.water.streak = runEndingOn(saturday, 10, 7);
    record.all = runEndingOn(saturday, 6, 3);

    // Stretch and water already done on Sunday; this stand-up completes the day.
    const Date sunday = march(29, 18);
    const auto result = complete(record, ReminderKind::stand, sunday, 1, allKinds);
    // One break takes both runs from 6 to 7, and the all-kinds cheer has to come first in the
    // list. Today's count of 1 also beats the old best of 0, but that is too low a best to add a
    // record cheer.
    EXPECT_EQ(result.cheers, (std::vector<Cheer>{Cheer::allStreak(7), Cheer::kindStreak(ReminderKind::stand, 7)}));
    EXPECT_EQ(result.record.all.celebrated, 7);
    EXPECT_EQ(result.record.stand.streak.celebrated, 7);
    // Ends the test if the list has another length, since the next check reads its first element.
    ASSERT_EQ(result.cheers.size(), 2u);
    EXPECT_EQ(result.cheers[0].text(), QStringLiteral("7 healthy days in a row: stand, stretch and water!"));
}

TEST(HealthyStats, BestDayIsCheeredOnceADayAfterAnOldBestOfThree) {
    const Date monday = localTime(berlin, 2026, 6, 15, 10);
    const Date mondayStart = berlin.startOfDay(monday);
    // Each row holds the best day before the break, the day it was last cheered and today's count
    // with this break included, then the values expected afterwards. A cheer needs a count above
    // an old best of at least 3 and no record cheer yet today. The best rises even when nothing is
    // cheered, as from 2 to 3.
    struct Case {
        const char* rule;
        qint64 oldBest;
        std::optional<Date> cheeredOn;
        qint64 countToday;
        bool cheered;
        qint64 newBest;
        std::optional<Date> newCheeredOn;
    };
    // Three times 86400 seconds leads back to a local midnight here because no clock change lies
    // between 12 and 15 June. When a record is cheered, the start of that day is stored, which is
    // what silences the next record on the same day.
    const Case cases[] = {
        {"beating a best of 3", 3, std::nullopt, 4, true, 4, mondayStart},
        {"beating it again the same day is silent", 4, mondayStart, 5, false, 5, mondayStart},
        {"a best cheered on an earlier day can be cheered again", 5, mondayStart - 86400 * 3, 6, true, 6, mondayStart},
        {"an old best of 2 is not worth a cheer", 2, std::nullopt, 3, false, 3, std::nullopt},
        {"an old best of 0", 0, std::nullopt, 1, false, 1, std::nullopt},
        {"equalling the best is no record", 4, std::nullopt, 4, false, 4, std::nullopt},
        {"below the best", 6, std::nullopt, 2, false, 6, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        HealthyRecord record;
        record.started = true;
        record.stand.bestDay = c.oldBest;
        record.stand.bestDayCheeredOn = c.cheeredOn;
        record.stand.streak = runEndingOn(monday, 1);  // today already counted: no streak cheers
        const auto result = complete(record, ReminderKind::stand, monday, c.countToday, {ReminderKind::stand});
        // The cheer names today's count, such as 4, and not the old best or the margin over it.
        const auto expected = c.cheered ? std::vector<Cheer>{Cheer::bestDay(ReminderKind::stand, c.countToday)}
                                        : std::vector<Cheer>{};
        EXPECT_EQ(result.cheers, expected);
        EXPECT_EQ(result.record.stand.bestDay, c.newBest);
        EXPECT_EQ(result.record.stand.bestDayCheeredOn, c.newCheeredOn);
    }
}

// Both ids are fresh in each call, so every event is an occurrence of its own and several
// completions on one day add up.
ReminderEvent event(ReminderKind kind, Date at, ReminderAction action = ReminderAction::completed) {
    return {QUuid::createUuid(), QUuid::createUuid(), kind, at, action, ReminderEventSource::menu};
}

// Monday 15 June 2026 and the days around it.
Date june(int day, int hour, int minute = 0) { return localTime(berlin, 2026, 6, day, hour, minute); }

TEST(HealthyStats, BuiltFromAnEmptyHistory) {
    // The expected record has no day in bestDayCheeredOn: without a completion there is no day to
    // settle, and started is the only field that changes.
    HealthyRecord expected;
    expected.started = true;
    EXPECT_EQ(HealthyStats::built({}, allKinds, WorkSchedule(), berlin), expected);
    // Answers other than a completion count for nothing.
    const std::vector<ReminderEvent> unanswered{event(ReminderKind::stand, june(15, 10), ReminderAction::skipped),
                                                event(ReminderKind::water, june(15, 11), ReminderAction::snoozed),
                                                event(ReminderKind::water, june(15, 12), ReminderAction::missed)};
    EXPECT_EQ(HealthyStats::built(unanswered, allKinds, WorkSchedule(), berlin), expected);
}

TEST(HealthyStats, BuiltSettlesWhatWasAlreadyReached) {
    // Nine days of stand-ups ending today, Wednesday 17 June: three a day, four today.
    std::vector<ReminderEvent> events;
    // Days 9 to 17 make 9 days in a row. On the 17th the inner loop runs once more, which puts the
    // fourth stand-up at 12:00.
    for (int day = 9; day <= 17; ++day)
        for (int i = 0; i < (day == 17 ? 4 : 3); ++i) events.push_back(event(ReminderKind::stand, june(day, 9 + i)));
    const std::set<ReminderKind> standOnly{ReminderKind::stand};
    const HealthyRecord record = HealthyStats::built(events, standOnly, WorkSchedule(), berlin);

    EXPECT_TRUE(record.started);
    // A run of 9 has already passed 3 and 7, so celebrated is set to 7, the higher of the two.
    // Left at 0, the next completion could cheer a milestone that was reached days ago.
    EXPECT_EQ(record.stand.streak, (DayStreak{9, 9, berlin.startOfDay(june(17, 0)), 7}));
    EXPECT_EQ(record.stand.bestDay, 4);
    // No current time is passed to the call, so this day comes from the history itself, here the
    // day of the last stand-up. It is marked as cheered although no cheer was given.
    EXPECT_EQ(record.stand.bestDayCheeredOn, berlin.startOfDay(june(17, 0)));
    EXPECT_EQ(record.all, (DayStreak{9, 9, berlin.startOfDay(june(17, 0)), 7}));
    // Kinds without breaks keep empty streaks but share the settled day.
    EXPECT_EQ(record.water.streak, DayStreak{});
    EXPECT_EQ(record.water.bestDayCheeredOn, berlin.startOfDay(june(17, 0)));

    // A further stand-up today cheers neither a milestone nor a record.
    const auto next = HealthyStats::completed(record, ReminderKind::stand, june(17, 15), 5, standOnly, standOnly,
                                              WorkSchedule(), berlin);
    // Five beats the best of 4 and would be cheered on a day not yet marked. The mark keeps it
    // silent, while the best still moves up to 5.
    EXPECT_TRUE(next.cheers.empty());
    EXPECT_EQ(next.record.stand.bestDay, 5);
}

TEST(HealthyStats, BuiltJudgesThePastAgainstTodaysEnabledKinds) {
    std::vector<ReminderEvent> events;
    for (int day = 15; day <= 17; ++day) {
        events.push_back(event(ReminderKind::stand, june(day, 10)));
        events.push_back(event(ReminderKind::water, june(day, 11)));
    }
    const std::set<ReminderKind> standAndWater{ReminderKind::stand, ReminderKind::water};
    // The same three days are judged by whichever set is passed in. With stand and water they give
    // a run of 3; with stretch added no day is complete, as the history has no stretch; with
    // nothing enabled there is no streak at all.
    EXPECT_EQ(HealthyStats::built(events, standAndWater, WorkSchedule(), berlin).all.current, 3);
    EXPECT_EQ(HealthyStats::built(events, allKinds, WorkSchedule(), berlin).all, DayStreak{});
    EXPECT_EQ(HealthyStats::built(events, {}, WorkSchedule(), berlin).all, DayStreak{});
}

TEST(HealthyStats, BuiltIgnoresTheOrderOfTheInput) {
    // Three days across the clock change of Sunday 29 March 2026, weekend days off.
    WorkSchedule weekdays;
    // Indexes 0 and 6 are the weekend, so the list of days does not begin with Monday.
    weekdays.days[0].enabled = false;
    weekdays.days[6].enabled = false;
    // The stand-ups at 23:30 on Sunday and 0:10 on Monday are only 40 minutes apart but fall on
    // different days, which leaves one for Sunday and two for Monday.
    const std::vector<ReminderEvent> ordered{
        event(ReminderKind::stand, march(27, 10)), event(ReminderKind::water, march(27, 11)),
        event(ReminderKind::stretch, march(27, 12)), event(ReminderKind::stand, march(29, 23, 30)),
        event(ReminderKind::stand, march(30, 0, 10)), event(ReminderKind::stand, march(30, 9)),
        event(ReminderKind::water, march(30, 9, 30)), event(ReminderKind::stretch, march(30, 10)),
    };
    // Reversing alone would still leave the events sorted by time. The swap puts Friday's stretch
    // between two of Monday's breaks, so the input runs in neither direction.
    std::vector<ReminderEvent> shuffled(ordered.rbegin(), ordered.rend());
    std::swap(shuffled[1], shuffled[5]);
    const HealthyRecord fromOrdered = HealthyStats::built(ordered, allKinds, weekdays, berlin);
    EXPECT_EQ(HealthyStats::built(shuffled, allKinds, weekdays, berlin), fromOrdered);

    // Friday, Sunday (a day off) and Monday make a run of 3 stand days; Monday has two stand-ups.
    EXPECT_EQ(fromOrdered.stand.streak.current, 3);
    // A run of exactly 3 counts as having reached that milestone, so it is settled while building
    // and not left for a later cheer.
    EXPECT_EQ(fromOrdered.stand.streak.celebrated, 3);
    EXPECT_EQ(fromOrdered.stand.bestDay, 2);
    // Every kind on Friday and on Monday; the weekend between is off.
    EXPECT_EQ(fromOrdered.all.current, 2);
    // Sunday has a stand-up but neither of the other kinds. As a day off it neither adds to the
    // all-kinds run nor ends it.
    EXPECT_EQ(fromOrdered.all.lastDay, march(30, 0));
}

TEST(HealthyStats, DailyCounts) {
    // The times sit on the edges of days: 23:59 on Saturday and 0:00 on Sunday and Monday show
    // that midnight belongs to the day it opens. The three stretch events have other actions and
    // must not be counted.
    const std::vector<ReminderEvent> events{
        event(ReminderKind::stand, march(28, 23, 59)),
        event(ReminderKind::stand, march(29, 0, 0)),
        event(ReminderKind::water, march(29, 3, 0)),  // after the clocks went forward
        event(ReminderKind::water, march(29, 23, 30)),
        event(ReminderKind::stretch, march(29, 12), ReminderAction::skipped),
        event(ReminderKind::stretch, march(29, 13), ReminderAction::snoozed),
        event(ReminderKind::stretch, march(29, 14), ReminderAction::missed),
        event(ReminderKind::stand, march(30, 0, 0)),
    };
    // The three days end with the one that contains the given time, so they are 27, 28 and 29
    // March. Monday's stand-up lies beyond them and is dropped.
    const auto days = HealthyStats::dailyCounts(events, 3, march(29, 18), berlin);
    // Days run from oldest to newest. A day without completions keeps its place with an empty map,
    // and a kind that was not done is absent and not listed as 0.
    const std::vector<HealthyStats::DayCounts> expected{
        {march(27, 0), {}},
        {march(28, 0), {{ReminderKind::stand, 1}}},
        {march(29, 0), {{ReminderKind::stand, 1}, {ReminderKind::water, 2}}},
    };
    EXPECT_EQ(days, expected);

    // Anything below 1 is treated as 1, so 0 and -4 give the same single day as 1.
    for (qint64 n : {0, 1, -4}) {
        SCOPED_TRACE(n);
        const auto one = HealthyStats::dailyCounts(events, n, march(30, 8), berlin);
        EXPECT_EQ(one, (std::vector<HealthyStats::DayCounts>{{march(30, 0), {{ReminderKind::stand, 1}}}}));
    }
}

TEST(HealthyStats, CheerTexts) {
    using HealthyStats::Cheer;
    struct Case {
        Cheer cheer;
        const char* expected;
    };
    // The count of 12000 shows that the number is printed without a thousands separator.
    const Case cases[] = {
        {Cheer::kindStreak(ReminderKind::water, 7), "7 days in a row of drinking water!"},
        {Cheer::kindStreak(ReminderKind::stand, 3), "3 days in a row of standing up!"},
        {Cheer::kindStreak(ReminderKind::stretch, 100), "100 days in a row of stretching!"},
        {Cheer::allStreak(14), "14 healthy days in a row: stand, stretch and water!"},
        {Cheer::bestDay(ReminderKind::stretch, 5), "New record: 5 stretches today!"},
        {Cheer::bestDay(ReminderKind::stand, 4), "New record: 4 stand-ups today!"},
        {Cheer::bestDay(ReminderKind::water, 12000), "New record: 12000 sips today!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.cheer.text(), QString::fromUtf8(c.expected));
    }
    // The other tests compare whole lists of cheers, so equality has to tell them apart by kind
    // and by sort. The last pair here shares both its kind and its number and differs only in the
    // sort of cheer.
    EXPECT_EQ(Cheer::bestDay(ReminderKind::stand, 4), Cheer::bestDay(ReminderKind::stand, 4));
    EXPECT_NE(Cheer::bestDay(ReminderKind::stand, 4), Cheer::bestDay(ReminderKind::water, 4));
    EXPECT_NE(Cheer::kindStreak(ReminderKind::stand, 7), Cheer::bestDay(ReminderKind::stand, 7));
}

TEST(HealthyStats, StreakLine) {
    struct Case {
        const char* rule;
        qint64 streak;
        bool countsToday;
        qint64 doneKinds, enabledKinds;
        bool dayOff;
        std::optional<LongestRun> longestRun;
        const char* expected;
    };
    // Where conditions overlap, the rows fix which one wins. No enabled kind beats even a streak
    // of 5 that counts today; a day already kept beats a day off, as in the 12-day row; a day off
    // beats the request to do more. A kept day with a streak of 0 is shown as 1. The name
    // containing %2 guards against chained QString::arg calls, where a later argument would
    // replace a placeholder brought in by an earlier one.
    const Case cases[] = {
        {"no kind enabled", 5, true, 0, 0, false, std::nullopt, "Turn on a reminder to start a healthy streak"},
        {"one kind, no streak", 0, false, 0, 1, false, LongestRun{QStringLiteral("Water"), 4},
         "Do it once today to start a healthy streak"},
        {"three kinds, a kind on a run", 0, false, 0, 3, false, LongestRun{QStringLiteral("Water"), 4},
         "Water's on a 4-day run. Do all 3 today to start a healthy streak"},
        {"two kinds, a kind on a run", 0, false, 1, 2, false, LongestRun{QStringLiteral("Stand"), 2},
         "Stand's on a 2-day run. Do both today to start a healthy streak"},
        {"a one-day run is not mentioned", 0, false, 0, 3, false, LongestRun{QStringLiteral("Water"), 1},
         "Do each one once today to start a healthy streak"},
        {"three kinds, no run", 0, false, 0, 3, false, std::nullopt, "Do each one once today to start a healthy streak"},
        {"a name with a placeholder stays literal", 0, false, 0, 3, false, LongestRun{QStringLiteral("%2 Cat"), 3},
         "%2 Cat's on a 3-day run. Do all 3 today to start a healthy streak"},
        {"kept today with no streak yet", 0, true, 3, 3, false, std::nullopt, "1-day healthy streak, kept today \u2713"},
        {"kept today", 12, true, 3, 3, true, std::nullopt, "12-day healthy streak, kept today \u2713"},
        {"day off", 4, false, 0, 3, true, std::nullopt, "4-day healthy streak, safe on your day off"},
        {"nothing done, one kind", 4, false, 0, 1, false, std::nullopt, "4-day healthy streak. Do it today to keep it going"},
        {"nothing done, two kinds", 4, false, 0, 2, false, std::nullopt,
         "4-day healthy streak. Do both today to keep it going"},
        {"nothing done, three kinds", 4, false, 0, 3, false, std::nullopt,
         "4-day healthy streak. Do all 3 today to keep it going"},
        {"one of three done", 12, false, 1, 3, false, std::nullopt,
         "12-day healthy streak. Do 2 more today to keep it going"},
        {"more done than enabled never goes below 0", 2, false, 4, 3, false, std::nullopt,
         "2-day healthy streak. Do 0 more today to keep it going"},
    };
    // The number still to do is enabled minus done: 3 - 1 gives 2, while 3 - 4 would give -1 and
    // is held at 0. A run of a single kind is mentioned from 2 days on, and not when only one kind
    // is enabled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The expected text is decoded as UTF-8 so that the check mark compares as one character.
        EXPECT_EQ(HealthyStats::streakLine(c.streak, c.countsToday, c.doneKinds, c.enabledKinds, c.dayOff, c.longestRun),
                  QString::fromUtf8(c.expected));
    }
}

}  // namespace
