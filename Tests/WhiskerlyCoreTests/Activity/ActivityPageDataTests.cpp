/*
 * Checks how break events and focus sessions become the numbers and texts of the activity page. A
 * test fills an Inputs value, has ActivityPageData::make turn it into a page and reads the result.
 * The time, calendar, locale and clock format are part of the inputs, so the results do not hang
 * on the machine's own settings. Many tests make the same inputs into a day and a week, because
 * the range changes what a slot is: an hour in the day, a whole day in the week, where slot 6 is
 * today.
 */
#include "Activity/ActivityPageData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace whiskerly;
using whiskerly::testing::berlin;
using whiskerly::testing::localTime;

namespace {

// Wednesday 15 May 2024 in Berlin (summer time), unless a case says otherwise.
Date may(int day, int hour, int minute = 0) { return localTime(berlin, 2024, 5, day, hour, minute); }

// Completed is the action that counts as a break done. Tests pass another one where an event must
// stay out of that count.
ReminderEvent event(ReminderKind kind, Date at, ReminderAction action = ReminderAction::completed) {
    return {QUuid::createUuid(), QUuid::createUuid(), kind, at, action, ReminderEventSource::bubble};
}

FocusSession session(Date end, double minutes, bool completed = true) {
    return {QUuid::createUuid(), end - minutes * 60, end, int(minutes), minutes * 60, completed};
}

// Expected texts such as "9 AM" rest on the locale and clock set here. The schedule and the
// reminders keep their defaults, and several tests count on these: hours from 9:00 to 18:00 and a
// goal of 4 a day.
ActivityPageData::Inputs inputs(Date now, ActivityRange range = ActivityRange::day) {
    ActivityPageData::Inputs in;
    in.range = range;
    in.now = now;
    in.calendar = berlin;
    in.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    in.clockFormat = ClockFormat::twelveHour;
    return in;
}

ActivityPageData make(const ActivityPageData::Inputs& in) { return ActivityPageData::make(in); }

// Takes the inputs by value, so the caller's own range stays as it was and the same inputs can be
// made again for the other range.
ActivityPageData with(ActivityPageData::Inputs in, ActivityRange range) {
    in.range = range;
    return ActivityPageData::make(in);
}

// `n` completed stand breaks spread over the days [first, last] before `now`'s day, at noon.
std::vector<ReminderEvent> breaksOver(int n, int first, int last) {
    std::vector<ReminderEvent> events;
    for (int i = 0; i < n; ++i) {
        // Deals the breaks out a day at a time and then starts over: nine over days 0 to 6 put two
        // on days 0 and 1 and one on each other day. last must not be below first, as one less
        // would already divide by zero.
        const int back = first + i % (last - first + 1);
        // Stepping by calendar days keeps noon at noon, and the added i seconds keep the times
        // apart. The count starts from 15 May itself, so the inputs need a now on that day.
        events.push_back(event(ReminderKind::stand, berlin.addingDays(-back, may(15, 12)) + i));
    }
    return events;
}

TEST(ActivityPageData, SwitchingToTheWeekMovesTheWindowTheSlotsAndTheHeadline) {
    struct Case {
        const char* rule;
        int weekBreaks;
        // The total over seven, rounded to the nearest whole: 3/7 is 0.43 and gives 0, 4/7 is 0.57
        // and gives 1, 10/7 is 1.43 and gives 1, 11/7 is 1.57 and gives 2.
        const char* weekHero;
    } cases[] = {
        {"3 in a week round down to none a day", 3, "0 breaks a day"},
        {"4 in a week make one a day", 4, "1 break a day"},
        {"10 in a week still one a day", 10, "1 break a day"},
        {"11 in a week round up to two", 11, "2 breaks a day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto in = inputs(may(15, 14));
        // Spread over the six days before today, so the day range sees just the water break at
        // 10:00. The skipped one at 11:00 counts in neither range.
        in.events = breaksOver(c.weekBreaks, 1, 6);
        in.events.push_back(event(ReminderKind::water, may(15, 10)));
        in.events.push_back(event(ReminderKind::water, may(15, 11), ReminderAction::skipped));
        const ActivityPageData day = with(in, ActivityRange::day);
        const ActivityPageData week = with(in, ActivityRange::week);
        EXPECT_EQ(day.rangeStart, may(15, 0));
        // The week is the seven days that end today, not a calendar week: 15 May less six days is
        // 9 May.
        EXPECT_EQ(week.rangeStart, may(9, 0));
        // An end on the full hour does not open that hour's slot, so the last of the nine is 17.
        EXPECT_EQ(day.slotCount(), 9);  // 9:00 to 18:00
        EXPECT_EQ(week.slotCount(), 7);
        EXPECT_EQ(day.heroText, "1 break");
        EXPECT_EQ(day.heroTitle, "Today");
        // Today's break is in the week too.
        EXPECT_EQ(week.heroText, ActivityPageData::heroTextFor(ActivityRange::week, c.weekBreaks + 1));
        EXPECT_EQ(ActivityPageData::heroTextFor(ActivityRange::week, c.weekBreaks), c.weekHero);
        EXPECT_EQ(week.heroTitle, "Daily average");
    }
    EXPECT_EQ(ActivityPageData::heroTextFor(ActivityRange::day, 0), "0 breaks");
    EXPECT_EQ(ActivityPageData::heroTextFor(ActivityRange::day, 5), "5 breaks");
}

TEST(ActivityPageData, TheWeekComparesWithTheSevenDaysBefore) {
    struct Case {
        const char* rule;
        int thisWeek;
        int lastWeek;
        std::optional<QString> text;
    } cases[] = {
        {"nothing before: no comparison", 10, 0, std::nullopt},
        {"eleven after ten", 11, 10, QStringLiteral("10% more than last week")},
        {"the same", 7, 7, QStringLiteral("Same as last week")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto in = inputs(may(15, 14), ActivityRange::week);
        // Day 0 is today. Its breaks are at noon and now is 14:00, so they have already happened.
        in.events = breaksOver(c.thisWeek, 0, 6);
        if (c.lastWeek > 0) {
            // Seven to thirteen days back is 2 to 8 May, right up against the current week with no
            // day in both.
            const auto before = breaksOver(c.lastWeek, 7, 13);
            in.events.insert(in.events.end(), before.begin(), before.end());
        }
        // Older than two weeks: counts nowhere.
        in.events.push_back(event(ReminderKind::stand, may(1, 12)));
        // The share is taken of the earlier week: 11 after 10 is one more in ten, so 10%. After a
        // week of zero there is no such share, and the text is absent rather than empty.
        EXPECT_EQ(make(in).comparisonText, c.text);
    }
    // The day range compares in counts, not percents: one break today against two yesterday.
    auto in = inputs(may(15, 14));
    in.events = {event(ReminderKind::stand, may(15, 9)), event(ReminderKind::stand, may(14, 9)),
                 event(ReminderKind::stand, may(14, 10))};
    EXPECT_EQ(make(in).comparisonText, QStringLiteral("1 fewer than yesterday"));
}

TEST(ActivityPageData, DayHoursFollowTheScheduleAndWidenToActivity) {
    struct Case {
        const char* rule;
        // Start and end are minutes from midnight. A start later than the end, as in 22:00 to
        // 6:00, runs over midnight, and then all 24 hours are shown.
        std::optional<WorkDay> wednesday;  // none: the schedule has no entry for today
        std::vector<ReminderEvent> events;
        std::vector<FocusSession> sessions;
        int first;
        int last;
        // The slots that get a label, counted from the first one: each third for the ranges of
        // nine and ten hours, each sixth for those of 13 and 24. So 7 to 19 gives 7, 13 and 19.
        std::vector<int> axis;
    } cases[] = {
        {"a night shift shows the whole day", WorkDay{true, 22 * 60, 6 * 60}, {}, {}, 0, 23, {0, 6, 12, 18}},
        {"a stand before work and a focus after it widen the hours",
         WorkDay{true, 9 * 60, 18 * 60},
         {event(ReminderKind::stand, may(15, 7, 40))},
         {session(may(15, 19, 10), 25)},
         7,
         19,
         {7, 13, 19}},
        {"no entry: nine to five", std::nullopt, {}, {}, 9, 17, {9, 12, 15}},
        {"a day off keeps its hours", WorkDay{false, 8 * 60 + 30, 17 * 60 + 15}, {}, {}, 8, 17, {8, 11, 14, 17}},
        {"minutes outside the day are held inside it", WorkDay{true, -300, 99'999}, {}, {}, 0, 23, {0, 6, 12, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Late enough that the session ending at 19:10 is past. It moves the last slot to 19, as
        // the stand at 7:40 moves the first to 7.
        auto in = inputs(may(15, 20));
        if (c.wednesday) {
            // The list starts with Sunday at 0, so Wednesday is 3.
            in.schedule.days[3] = *c.wednesday;
        } else {
            // Three entries leave indexes 0 to 2, so the lookup for Wednesday has to fall back
            // instead of reading past the end.
            in.schedule.days.resize(3);
        }
        in.events = c.events;
        in.sessions = c.sessions;
        const ActivityPageData d = make(in);
        EXPECT_EQ(d.firstSlot, c.first);
        EXPECT_EQ(d.lastSlot, c.last);
        EXPECT_EQ(d.axisSlots, c.axis);
        // Half a slot of room on each side gives the outer slots their full width: 9 to 17 runs
        // from 8.5 to 17.5.
        EXPECT_DOUBLE_EQ(d.xLower(), c.first - 0.5);
        EXPECT_DOUBLE_EQ(d.xUpper(), c.last + 0.5);
        // The lists hold one entry per slot shown, counted from firstSlot, so their length must
        // follow when the hours widen.
        EXPECT_EQ(d.slotLabels.size(), std::size_t(d.slotCount()));
        EXPECT_EQ(d.focusMinutes.size(), std::size_t(d.slotCount()));
    }
}

TEST(ActivityPageData, BreaksAndSessionsBelongToTheHourAndDayTheyEnd) {
    auto in = inputs(may(16, 0, 30));
    // 1439 is 23:59, so Thursday shows all 24 hours and hour 0 has a slot.
    in.schedule.days[4] = WorkDay{true, 0, 1439};
    in.events = {event(ReminderKind::water, may(15, 23, 30)), event(ReminderKind::stand, may(15, 23, 40)),
                 event(ReminderKind::stand, may(15, 23, 45)), event(ReminderKind::stretch, may(15, 9))};
    in.sessions = {session(may(16, 0, 20), 30)};  // 23:50 to 0:20
    const ActivityPageData day = with(in, ActivityRange::day);
    // The ten minutes before midnight are not split off: all 30 go to hour 0. In the week they all
    // go to slot 6, and slot 5, the day they began on, stays at 0.
    EXPECT_DOUBLE_EQ(day.focusMinutesAt(0), 30);
    EXPECT_TRUE(day.segments.empty());  // yesterday's breaks
    const ActivityPageData week = with(in, ActivityRange::week);
    EXPECT_DOUBLE_EQ(week.focusMinutesAt(6), 30);
    EXPECT_DOUBLE_EQ(week.focusMinutesAt(5), 0);

    // Moves now back before midnight, which makes 15 May today again and puts the session's end in
    // the future. The breaks at 23:30 and later widen the default hours up to slot 23.
    in.now = may(15, 23, 50);
    const ActivityPageData late = with(in, ActivityRange::day);
    // Stacked by slot, then stand, stretch, water.
    const std::vector<ActivitySegment> expected{
        {9, ReminderKind::stretch, 1}, {23, ReminderKind::stand, 2}, {23, ReminderKind::water, 1}};
    EXPECT_EQ(late.segments, expected);
    EXPECT_EQ(late.segments[1].id(), "23-stand");
    // The sum over the kinds in the slot, two stands and one water. The hover text below uses the
    // same total.
    EXPECT_EQ(late.total(23), 3);
    EXPECT_EQ(late.breakHoverText(23), "11 PM: 3 breaks");
    EXPECT_EQ(late.breakHoverText(9), "9 AM: 1 break");
    EXPECT_EQ(late.kindTotals.at(ReminderKind::stand), 2);
    const ActivityPageData lateWeek = with(in, ActivityRange::week);
    // All four breaks of 15 May, whatever their hour.
    EXPECT_EQ(lateWeek.total(6), 4);
    // Slot 6 is Wednesday 15 May and slot 0 is Thursday 9 May.
    EXPECT_EQ(lateWeek.slotLabel(6), "W");
    EXPECT_EQ(lateWeek.slotLabel(0), "T");
}

TEST(ActivityPageData, ABalancedDayNeedsHalfTheGoalSoFarAndAFinishedFocus) {
    // At 11:00 two hours of the 9:00 to 18:00 day have passed: goals so far of 2, 1 and 2.
    ReminderSettings reminders;
    // The values are whether the reminder is on, its interval in minutes and its daily goal. Two
    // hours hold two intervals of 60 minutes but one of 120.
    reminders.set(ReminderKind::stand, {true, 60, 4});
    reminders.set(ReminderKind::stretch, {true, 120, 4});
    reminders.set(ReminderKind::water, {true, 60, 4});
    // All are water breaks. Three are one more than water's own goal so far and still count in
    // full, so the kinds are added up and not judged one by one.
    const auto breaks = [](int n) {
        std::vector<ReminderEvent> events;
        for (int i = 0; i < n; ++i) events.push_back(event(ReminderKind::water, may(15, 9, 10 * i)));
        return events;
    };
    struct Case {
        const char* rule;
        int done;
        std::vector<FocusSession> sessions;
        bool balanced;
    } cases[] = {
        {"three of five with a session", 3, {session(may(15, 10, 30), 25)}, true},
        {"two of five", 2, {session(may(15, 10, 30), 25)}, false},
        {"breaks without a finished session", 5, {session(may(15, 10, 30), 10, false)}, false},
    };
    // The goals so far add up to 5 and half of that is 2.5, so three breaks are enough and two are
    // not. The last case has breaks to spare and fails on its stopped session alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto in = inputs(may(15, 11));
        in.reminders = reminders;
        in.events = breaks(c.done);
        in.sessions = c.sessions;
        // The function is asked directly as well as through the page, so the two cannot drift
        // apart.
        EXPECT_EQ(ActivityPageData::isBalanced(may(15, 0), in.events, in.sessions, reminders, in.schedule, in.now,
                                               berlin),
                  c.balanced);
        EXPECT_EQ(with(in, ActivityRange::day).todayBalanced, c.balanced);
        const ActivityPageData week = with(in, ActivityRange::week);
        EXPECT_EQ(week.isBalancedSlot(6), c.balanced);
        EXPECT_FALSE(with(in, ActivityRange::day).isBalancedSlot(11));  // never in the day range
    }
    // Reminders all off: no goal, never balanced.
    auto in = inputs(may(15, 11));
    // A reminder that is off adds nothing to the goal, though its 4 stays in place. Half of zero
    // would be met by any number of breaks, so a goal of zero has to be ruled out by itself.
    for (const ReminderKind kind : ReminderKinds::allCases) in.reminders.set(kind, {false, 60, 4});
    in.events = breaks(6);
    in.sessions = {session(may(15, 10, 30), 25)};
    EXPECT_FALSE(with(in, ActivityRange::day).todayBalanced);
}

TEST(ActivityPageData, RowsCountAgainstTheDailyOrWeeklyGoal) {
    auto in = inputs(may(15, 14));
    in.reminders.set(ReminderKind::stretch, {false, 45, 4});
    // Best days are handed in, not worked out from the events, so 6 stands although today has a
    // single stand.
    in.bestDays = {{ReminderKind::stand, 6}};
    // Of the five stand events one is done and one snoozed. Missed and interrupted together make
    // the "missed 2" below, and the one that was merely presented enters no count.
    in.events = {event(ReminderKind::stretch, may(15, 9)),
                 event(ReminderKind::stretch, may(15, 10)),
                 event(ReminderKind::stretch, may(15, 11)),
                 event(ReminderKind::stand, may(15, 9)),
                 event(ReminderKind::stand, may(15, 9, 5), ReminderAction::snoozed),
                 event(ReminderKind::stand, may(15, 10), ReminderAction::missed),
                 event(ReminderKind::stand, may(15, 11), ReminderAction::interrupted),
                 event(ReminderKind::stand, may(15, 12), ReminderAction::presented)};
    const ActivityPageData day = with(in, ActivityRange::day);
    const ActivityReminderRow& stand = day.reminderRows[0];
    EXPECT_EQ(stand.countText, "1 of 4");
    EXPECT_EQ(stand.spokenLabel, "Stand: 1 of 4. Snoozed 1, skipped 0, missed 2. Best day: 6.");
    EXPECT_DOUBLE_EQ(stand.fraction, 0.25);
    EXPECT_EQ(stand.historyLine, QStringLiteral("Your best is 6 in a day. You snoozed 1, and 2 slipped by today."));
    const ActivityReminderRow& stretch = day.reminderRows[1];
    // A switched-off reminder keeps its row. The text drops the goal, while the fraction is still
    // 3 of 4.
    EXPECT_EQ(stretch.countText, "3 done, reminder off");
    EXPECT_DOUBLE_EQ(stretch.opacity, 0.6);
    EXPECT_DOUBLE_EQ(stretch.fraction, 0.75);
    const ActivityReminderRow& water = day.reminderRows[2];
    EXPECT_EQ(water.countText, "0 of 4");
    // No best day, no snooze and no miss leave nothing to tell, so there is no line at all.
    EXPECT_EQ(water.historyLine, std::nullopt);

    const ActivityPageData week = with(in, ActivityRange::week);
    // The daily goal times seven: 4 becomes 28. The best stays the best single day, which is why
    // the week words it differently.
    EXPECT_EQ(week.reminderRows[0].goal, 28);
    EXPECT_EQ(week.reminderRows[2].countText, "0 of 28");
    EXPECT_EQ(week.reminderRows[0].historyLine,
              QStringLiteral("Your best day had 6. You snoozed 1, and 2 slipped by this week."));
}

TEST(ActivityPageData, TheTimelineListsAnswersAndSessionsOfTheRangeNewestFirst) {
    auto in = inputs(may(15, 14), ActivityRange::week);
    in.events = {event(ReminderKind::stretch, may(14, 9, 41), ReminderAction::snoozed),
                 event(ReminderKind::stand, may(14, 9, 30), ReminderAction::presented),
                 event(ReminderKind::water, may(15, 8)),
                 event(ReminderKind::water, may(16, 8))};  // tomorrow: not yet
    // Ends at 10:00 and at 10:05, and one tomorrow that must not be listed yet.
    in.sessions = {session(may(15, 10), 25), session(may(15, 10, 5), 12, false), session(may(16, 18), 25)};
    const ActivityPageData week = make(in);
    // Four rows from seven entries: the presented stand is no answer, and the break and the
    // session of 16 May are still to come.
    ASSERT_EQ(week.timeline.size(), 4u);
    // Rows are ordered by end, so the session stopped at 10:05 comes before the one completed at
    // 10:00, then water at 8:00 and Tuesday's stretch.
    EXPECT_EQ(week.timeline[0].title, "Focus 12 min, stopped");
    EXPECT_EQ(week.timeline[1].spokenLabel, "Focus 25 min, completed, Wed 10:00 AM");
    EXPECT_EQ(week.timeline[2].word, "Done");
    EXPECT_EQ(week.timeline[3].spokenLabel, "Stretch, Snoozed, Tue 9:41 AM");
    EXPECT_EQ(week.timeline[3].kind, ReminderKind::stretch);
    EXPECT_FALSE(week.timeline[0].kind.has_value());

    const ActivityPageData day = with(in, ActivityRange::day);
    // Tuesday's stretch drops out. Times in the day range have no weekday, since all rows are from
    // today.
    ASSERT_EQ(day.timeline.size(), 3u);
    EXPECT_EQ(day.timeline[2].timeText, "8:00 AM");
    // The text for an empty list is filled in even though this one has rows.
    EXPECT_EQ(day.timelineEmptyText, "Nothing yet today.");
    EXPECT_EQ(week.timelineEmptyText, "Nothing this week yet.");

    // Past the first seven rows the texts wait until all rows are asked for.
    in.events.clear();
    in.sessions.clear();
    for (int i = 0; i < 9; ++i) in.events.push_back(event(ReminderKind::stand, may(15, 9, i)));
    // The breaks run from 9:00 to 9:08, newest first, so row 6 is 9:02 and is the last with a
    // text. Rows 7 and 8 exist, so the count is right, but have no time text yet.
    const ActivityPageData collapsed = make(in);
    ASSERT_EQ(collapsed.timeline.size(), 9u);
    EXPECT_EQ(collapsed.timeline[6].timeText, "Wed 9:02 AM");
    EXPECT_TRUE(collapsed.timeline[7].timeText.isEmpty());
    in.allTimelineRows = true;
    EXPECT_EQ(make(in).timeline[8].timeText, "Wed 9:00 AM");
}

TEST(ActivityPageData, ChartScalesAndTheWeeksAverage) {
    struct Case {
        const char* rule;
        ActivityRange range;
        std::vector<ReminderEvent> events;
        std::vector<FocusSession> sessions;
        // The breaks of the range over seven, also when they fall on a single day: 20 gives 20/7.
        // It is absent in the day range and when there are no breaks.
        std::optional<double> average;
        double breakTop;
        // Both scales have a floor, 2 breaks and 5 minutes, so a small value does not fill the
        // chart. Above it they follow the tallest slot: sessions ending at 10:00 and 10:30 share
        // hour 10, and 40 and 20 minutes make 60.
        double focusTop;
    } cases[] = {
        {"nine in the week: the rule at 9/7, the scale still 2", ActivityRange::week, breaksOver(9, 0, 6),
         {}, 9.0 / 7, 2, 5},
        {"twenty on one day", ActivityRange::week, breaksOver(20, 2, 2), {}, 20.0 / 7, 20, 5},
        {"no breaks: no rule", ActivityRange::week, {}, {session(may(15, 10), 3)}, std::nullopt, 2, 5},
        {"three minutes of focus: still five", ActivityRange::day, {}, {session(may(15, 10), 3)}, std::nullopt, 2, 5},
        {"an hour of focus in one hour", ActivityRange::day, {}, {session(may(15, 10), 40), session(may(15, 10, 30), 20)},
         std::nullopt, 2, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto in = inputs(may(15, 14), c.range);
        in.events = c.events;
        in.sessions = c.sessions;
        const ActivityPageData d = make(in);
        // Stops here if just one side has a value, so the average read below is known to exist.
        ASSERT_EQ(d.averageRule.has_value(), c.average.has_value());
        if (c.average) {
            EXPECT_DOUBLE_EQ(*d.averageRule, *c.average);
        }
        EXPECT_DOUBLE_EQ(d.breakScaleTop, c.breakTop);
        EXPECT_DOUBLE_EQ(d.focusScaleTop, c.focusTop);
    }
    auto in = inputs(may(15, 14));
    in.sessions = {session(may(16, 9), 25)};  // ends tomorrow
    in.sessions.push_back(session(may(15, 13, 10), 24.6));
    const ActivityPageData d = make(in);
    // The same 24.6 minutes are rounded to 25 in the hover text and cut to 24m in the headline.
    EXPECT_EQ(d.focusHoverText(13), "1 PM: 25 min");
    EXPECT_EQ(d.focusHeadline, "1 session, 24m");
    EXPECT_TRUE(d.hasFocus);
    EXPECT_EQ(d.breakChartName, "Breaks per hour today");
    EXPECT_EQ(with(in, ActivityRange::week).focusChartName, "Focus minutes per day this week");
}

TEST(ActivityPageData, TheFocusCardSpeaksOfTheDayOrTheWeek) {
    auto in = inputs(may(15, 14));
    // Eight sessions over seven days: two today and one on each of the six days before.
    for (int i = 0; i < 8; ++i) in.sessions.push_back(session(berlin.addingDays(-(i % 7), may(15, 9)), 25));
    const ActivityPageData week = with(in, ActivityRange::week);
    // 8/7 is 1.14 and rounds to one a day; 8 times 25 is 200 minutes, or 3h 20m.
    EXPECT_EQ(week.focusHeadline, "1 session a day, 3h 20m this week");
    EXPECT_EQ(week.weekLine,
              QStringLiteral("This week: 8 focus sessions. Pair them with a stretch or a sip on each break!"));
    EXPECT_EQ(with(in, ActivityRange::day).weekLine, std::nullopt);
    const ActivityPageData empty = with(inputs(may(15, 14)), ActivityRange::day);
    EXPECT_FALSE(empty.hasFocus);
    EXPECT_EQ(empty.focusEmptyText, "No focus yet today.");
    // Without any session the headline still reads as zeros, and hasFocus tells the two cases
    // apart.
    EXPECT_EQ(empty.focusHeadline, "0 sessions, 0m");
}

TEST(ActivityPageData, ShortAndLongDaysKeepEveryHourInItsSlot) {
    // Berlin springs forward at 2:00 on 31 March 2024 and falls back at 3:00 on 27 October.
    auto spring = inputs(localTime(berlin, 2024, 3, 31, 12));
    spring.clockFormat = ClockFormat::twentyFourHour;
    // A night shift on Sunday, index 0, brings all the hours into view, including those around the
    // clock change.
    spring.schedule.days[0] = WorkDay{true, 22 * 60, 6 * 60};
    const ActivityPageData short_ = make(spring);
    ASSERT_EQ(short_.slotCount(), 24);
    EXPECT_EQ(short_.slotLabel(1), "01:00");
    EXPECT_EQ(short_.slotLabel(2), "03:00");  // 2:00 does not exist that day
    EXPECT_EQ(short_.slotLabel(3), "03:00");
    EXPECT_EQ(short_.slotLabel(23), "23:00");
    // The day runs between two local midnights. Adding a fixed 24 hours instead would end it at
    // 1:00 on 1 April.
    EXPECT_EQ(short_.tomorrowStart - short_.todayStart, 23 * 3600.0);

    auto autumn = inputs(localTime(berlin, 2024, 10, 27, 12));
    autumn.clockFormat = ClockFormat::twentyFourHour;
    autumn.schedule.days[0] = WorkDay{true, 22 * 60, 6 * 60};
    const Date firstTwoThirty = localTime(berlin, 2024, 10, 27, 2, 30);
    // An hour after the first 2:30 the clock reads 2:30 again, so the two events differ in time
    // but share slot 2.
    autumn.events = {event(ReminderKind::stand, firstTwoThirty), event(ReminderKind::stand, firstTwoThirty + 3600)};
    const ActivityPageData long_ = make(autumn);
    EXPECT_EQ(long_.tomorrowStart - long_.todayStart, 25 * 3600.0);
    EXPECT_EQ(long_.total(2), 2);  // both 2:30s
    EXPECT_EQ(long_.slotLabel(2), "02:00");
    const ActivityPageData longWeek = with(autumn, ActivityRange::week);
    // The days are local midnights counted back from Sunday 27 October, so both 2:30 breaks land
    // in slot 6 of the week.
    EXPECT_EQ(longWeek.weekDays[0], localTime(berlin, 2024, 10, 21));
    EXPECT_EQ(longWeek.weekDays[6], localTime(berlin, 2024, 10, 27));
    EXPECT_EQ(longWeek.total(6), 2);
}

TEST(ActivityPageData, BrokenDatesCountNowhere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const ActivityRange range : ActivityRanges::allCases) {
        SCOPED_TRACE(toString(range).toStdString());
        auto in = inputs(may(15, 14), range);
        // NaN compares false with everything, and 1e300 fits no integer type. 1e15 is an ordinary
        // finite number, but as seconds it lies some 30 million years away.
        for (const double seconds : {nan, inf, -inf, 1e300, -1e300, 1e15})
            in.events.push_back(event(ReminderKind::stand, Date(seconds)));
        in.events.push_back(event(ReminderKind::water, may(15, 10)));
        FocusSession future = session(may(16, 16), 25);
        FocusSession broken = session(may(15, 10), 25);
        broken.end = Date(nan);
        FocusSession far = session(may(15, 10), 25);
        far.end = Date(1e300);
        FocusSession nanMinutes = session(may(15, 12), 25);
        // The end is sound and just the amount is broken, unlike the two sessions above it, whose
        // end cannot be placed on any day.
        nanMinutes.focusedSeconds = nan;
        in.sessions = {future, broken, far, nanMinutes};
        const ActivityPageData d = make(in);
        EXPECT_EQ(d.doneInRange, 1);
        EXPECT_EQ(d.timeline.size(), 2u);  // the water break and the session with its odd minutes
        EXPECT_EQ(d.totals.size(), std::size_t(d.slotCount()));
        // The NaN minutes must not reach the scale, which stays at its floor of 5.
        EXPECT_DOUBLE_EQ(d.focusScaleTop, 5);
        for (const QString& label : d.slotLabels) EXPECT_FALSE(label.isEmpty());
    }
    // A clock reading that is not a time at all still gives a whole page.
    auto in = inputs(Date(nan));
    in.events.push_back(event(ReminderKind::stand, Date(nan)));
    const ActivityPageData d = make(in);
    // The hours fall back to the default nine slots.
    EXPECT_EQ(d.slotCount(), 9);
    EXPECT_EQ(d.heroText, "0 breaks");
    // This also proves that both bounds are real times, since a NaN on either side would make the
    // comparison false.
    EXPECT_LT(d.todayStart, d.tomorrowStart);
    // A slot outside the range reads as nothing rather than some other slot.
    EXPECT_EQ(d.total(40), 0);
    EXPECT_EQ(d.slotLabel(-1), QString());
    EXPECT_EQ(d.focusHoverText(24), QString());
}

}  // namespace
