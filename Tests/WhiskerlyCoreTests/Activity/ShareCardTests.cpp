/*
 * Checks the wording and numbers of a shareable week card, from the row arithmetic up to the
 * finished text. The helpers put hand-made rows into a WeekGlance and pass it to
 * ShareCard::content at a fixed moment, so expected strings can be spelled out. The break rows are
 * summed into a done count and a target; those two decide whether the week is good, and that in
 * turn picks the title and the line below it. The streak has a side effect on the dates, which
 * lose their year when one is shown. The smaller rules are also tested directly through tables
 * whose rule text names the failing case.
 */
#include "Activity/ShareCard.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

// The second argument is the first weekday, 1 for Sunday and 2 for Monday. Both calendars share
// one time zone, so a difference in the expected dates comes from the week's start alone.
const Calendar shareSundayFirst = calendarIn("Europe/Berlin", 1);
const Calendar shareMondayFirst = calendarIn("Europe/Berlin", 2);

WeekGlance::Row shareRow(WeekGlance::Habit habit, int done, int goal, int goalSoFar) {
    WeekGlance::Row row;
    row.habit = habit;
    row.done = done;
    row.goal = goal;
    row.goalSoFar = goalSoFar;
    return row;
}

WeekGlance::Row shareBreakRow(ReminderKind kind, int done, int goal = 20, int goalSoFar = 10) {
    return shareRow(WeekGlance::Habit::reminder(kind), done, goal, goalSoFar);
}

// Both streaks default to 0, so a caller that leaves them out gets dates with the year and no
// streak.
ShareCard::Content shareContent(std::vector<WeekGlance::Row> rows, const QString& name = {}, bool best = false,
                                int focusStreak = 0, int everyBreakStreak = 0) {
    WeekGlance glance;
    glance.rows = std::move(rows);
    // A Thursday. With Sunday first its week starts on December 13, which is where the "Dec 13 –
    // 17" in the tests comes from.
    const Date now = localTime(shareSundayFirst, 2026, 12, 17, 10);
    return ShareCard::content(glance, name, 0, 0, focusStreak, everyBreakStreak, best, 7, now, shareSundayFirst);
}

// The limit is inclusive: 3 of 5 is exactly 0.6 and must pass, so a comparison that loses
// precision there would fail. The sign of the target needs its own check, because -6 / -10 is also
// 0.6.
TEST(ShareCard, AGoodWeekIsSixtyPercentOfAPositiveTarget) {
    struct Case {
        const char* rule;
        int done;
        int target;
        bool expected;
    };
    const Case cases[] = {
        {"6 of 10 is good", 6, 10, true},
        {"5 of 10 is not", 5, 10, false},
        {"3 of 5 is exactly 0.6", 3, 5, true},
        {"2 of 4 is not", 2, 4, false},
        {"beyond the target is good", 5, 4, true},
        {"a target of 0 is never good", 3, 0, false},
        {"nothing of nothing", 0, 0, false},
        {"a negative target is never good", -6, -10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ShareCard::isGoodWeek(c.done, c.target), c.expected);
    }
}

// The focus row's 5 of 10 must not leak into the break totals. With both at 0 the week can't be
// good, hence the modest title and line.
TEST(ShareCard, AGlanceWithOnlyTheFocusRowHasNoBreaks) {
    const ShareCard::Content content = shareContent({shareRow(WeekGlance::Habit::focus(), 5, 10, 10)});
    EXPECT_TRUE(content.habits.empty());
    EXPECT_EQ(content.breaksDone, 0);
    EXPECT_EQ(content.breaksTarget, 0);
    EXPECT_EQ(content.breaksText(), QStringLiteral("0 breaks"));
    EXPECT_EQ(content.title, QStringLiteral("Small steps with my cat"));
    EXPECT_EQ(content.line, QStringLiteral("Next week's a fresh start."));
}

// The focus row sits between break rows on purpose: it has to be skipped without disturbing the
// order of the others.
TEST(ShareCard, TheContentAddsTheBreakRowsInTheirOrder) {
    using ReminderKind::stand, ReminderKind::stretch, ReminderKind::water;
    const ShareCard::Content content =
        shareContent({shareBreakRow(water, 8, 8, 4), shareRow(WeekGlance::Habit::focus(), 3, 10, 2),
                      shareBreakRow(stand, 1, 10, 6), shareBreakRow(stretch, 3, 10, 12)},
                     QStringLiteral("tom"), true, 4, 2);
    EXPECT_EQ(content.habits, (std::vector<ShareCard::Habit>{{water, QStringLiteral("8 water")},
                                                             {stand, QStringLiteral("1 stand")},
                                                             {stretch, QStringLiteral("3 stretches")}}));
    // 8 + 1 + 3 from the break rows; the 3 of the focus row are left out.
    EXPECT_EQ(content.breaksDone, 12);
    EXPECT_EQ(content.breaksTarget, 8 + 6 + 10) << "met: the goal; else the part so far, at most the goal";
    EXPECT_EQ(content.breaksText(), QStringLiteral("12 of 24 breaks"));
    // 12 of 24 is 0.5, short of 0.6, so the best-week flag passed as true has no effect on the
    // title.
    EXPECT_EQ(content.title, QStringLiteral("Small steps with tom"));
    EXPECT_EQ(content.streak, (ShareCard::Streak{ShareCard::Streak::Kind::focus, QStringLiteral("4-day focus streak")}));
    EXPECT_EQ(content.dates, QStringLiteral("Dec 13 \u2013 17")) << "a streak drops the year";
    EXPECT_EQ(content.stamp, QStringLiteral("2026.12.17 \u00B7 10.00am"));
    // A focus row in the glance isn't enough to produce this line, even with 3 done.
    EXPECT_EQ(content.focusLine, std::nullopt);
}

// Doing more than the goal doesn't raise the target: 12 done of 10 still gives 10. While the goal
// is open, the smaller of goal and goalSoFar counts, so a goalSoFar of 14 is cut to 10.
TEST(ShareCard, TheTargetIsTheWholeGoalOnceMetElseThePartSoFar) {
    struct Case {
        const char* rule;
        int done, goal, goalSoFar;
        int expected;
    };
    const Case cases[] = {
        {"met", 12, 10, 6, 10},
        {"exactly met", 10, 10, 6, 10},
        {"under way", 4, 10, 6, 6},
        {"so far beyond the goal", 4, 10, 14, 10},
        {"early on a Monday", 0, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ShareCard::target(shareBreakRow(ReminderKind::stand, c.done, c.goal, c.goalSoFar)), c.expected);
    }
}

// Goes through WeekGlance::build rather than hand-made rows, to show that a real glance at the
// start of the week gives a target of 0 despite goals of 4 and 6.
TEST(ShareCard, EarlyMondayWithNothingDoneAsksForNothingAndIsNoGoodWeek) {
    const Date monday = localTime(shareMondayFirst, 2026, 3, 30, 9);
    const WeekGlance glance =
        WeekGlance::build(monday, shareMondayFirst, WorkSchedule{},
                          {{WeekGlance::Habit::reminder(ReminderKind::stand), 4},
                           {WeekGlance::Habit::reminder(ReminderKind::water), 6}},
                          {}, std::nullopt);
    const ShareCard::Content content =
        ShareCard::content(glance, {}, 0, 0, 0, 0, false, 0, monday, shareMondayFirst);
    EXPECT_EQ(content.breaksTarget, 0);
    EXPECT_EQ(content.breaksText(), QStringLiteral("0 breaks"));
    // 0 done would reach 60 percent of 0, so this holds only because a target must be positive.
    EXPECT_FALSE(ShareCard::isGoodWeek(content.breaksDone, content.breaksTarget));
    EXPECT_EQ(content.dates, QStringLiteral("Mar 30, 2026")) << "the week started today";
}

// The target is printed when it is positive and not exceeded, so 1 of 1 keeps it and 5 of 4
// becomes "5 breaks". The noun agrees with the last number printed: "0 of 1 break" follows the
// target, "1 break" the count.
TEST(ShareCard, TheBreaksTextDropsATargetThatIsMissingOrPassed) {
    struct Case {
        const char* rule;
        int done, target;
        const char* afterNumber;
        const char* text;
    };
    const Case cases[] = {
        {"past the target", 5, 4, "breaks", "5 breaks"},
        {"1 of 1", 1, 1, "of 1 break", "1 of 1 break"},
        {"7 of 12", 7, 12, "of 12 breaks", "7 of 12 breaks"},
        {"none of 1", 0, 1, "of 1 break", "0 of 1 break"},
        {"one without a target", 1, 0, "break", "1 break"},
        {"nothing at all", 0, 0, "breaks", "0 breaks"},
        {"14 without a target", 14, 0, "breaks", "14 breaks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The two counts are set directly, without rows, which allows pairs such as 14 done with
        // no target.
        ShareCard::Content content;
        content.breaksDone = c.done;
        content.breaksTarget = c.target;
        EXPECT_EQ(content.breaksAfterNumber(), QString::fromUtf8(c.afterNumber));
        EXPECT_EQ(content.breaksText(), QString::fromUtf8(c.text));
    }
}

// Being good is tested first and being best second, so 2 of 6 stays "Small steps" even when
// flagged best. The name keeps its typing inside a sentence and is capitalised at the start of
// one. Only an empty name becomes "my cat"; two blanks are kept, which makes three spaces before
// "kept". Capitalising works on the whole first character and may lengthen it, as ß turning into
// SS shows.
TEST(ShareCard, TitleAndLineFollowTheGoodWeekAndTheBestWeek) {
    struct Case {
        const char* rule;
        int done, target;
        const char* name;
        bool best;
        const char* title;
        const char* line;
    };
    const Case cases[] = {
        {"good and best: the name as typed, then capitalised", 5, 6, "tom", true, "Best week with tom", "Tom is proud."},
        {"good, not best", 5, 6, "tom", false, "Tom kept me moving", "Every break counts."},
        {"best but not good", 2, 6, "tom", true, "Small steps with tom", "Next week's a fresh start."},
        {"unnamed and good", 3, 5, "", false, "My cat kept me moving", "Every break counts."},
        {"unnamed, best", 3, 5, "", true, "Best week with my cat", "My cat is proud."},
        {"a name of blanks stays as typed", 3, 5, "  ", false, "   kept me moving", "Every break counts."},
        {"the first letter by the full mapping", 3, 5, "\u00DFo", true, "Best week with \u00DFo", "SSo is proud."},
        {"a whole first character", 3, 5, "e\u0301mile", false, "E\u0301mile kept me moving", "Every break counts."},
        {"the rest is left as it is", 3, 5, "mIAU", false, "MIAU kept me moving", "Every break counts."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(ShareCard::title(c.done, c.target, name, c.best), QString::fromUtf8(c.title));
        // Goal and goalSoFar are both the case's target, so the computed target equals it whether
        // or not the goal is met. The direct call and the full content therefore judge the same
        // numbers.
        const ShareCard::Content content =
            shareContent({shareBreakRow(ReminderKind::stand, c.done, c.target, c.target)}, name, c.best);
        EXPECT_EQ(content.title, QString::fromUtf8(c.title));
        EXPECT_EQ(content.line, QString::fromUtf8(c.line));
    }
}

// The larger count wins and focus takes a tie. A single day isn't a streak, so 1 and 1 give none.
TEST(ShareCard, TheLongerStreakOfTwoDaysOrMoreIsShown) {
    using Kind = ShareCard::Streak::Kind;
    struct Case {
        const char* rule;
        int focus, everyBreak;
        std::optional<ShareCard::Streak> expected;
    };
    const Case cases[] = {
        {"a tie goes to focus", 3, 3, ShareCard::Streak{Kind::focus, QStringLiteral("3-day focus streak")}},
        {"one day each: none", 1, 1, std::nullopt},
        {"every break only", 0, 6, ShareCard::Streak{Kind::everyBreak, QStringLiteral("6 days of every break")}},
        {"focus longer", 5, 2, ShareCard::Streak{Kind::focus, QStringLiteral("5-day focus streak")}},
        {"two days is enough", 2, 0, ShareCard::Streak{Kind::focus, QStringLiteral("2-day focus streak")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ShareCard::streak(c.focus, c.everyBreak), c.expected);
    }
    // No streak: the dates carry the year; a streak: they do not.
    EXPECT_EQ(shareContent({}, {}, false, 1, 1).dates, QStringLiteral("Dec 13 \u2013 17, 2026"));
    EXPECT_EQ(shareContent({}, {}, false, 0, 6).dates, QStringLiteral("Dec 13 \u2013 17"));
}

// The month is repeated only when it changes. With the year asked for, it is written once at the
// end, unless the range crosses New Year and each side needs its own.
TEST(ShareCard, DatesRunFromTheWeeksStartToToday) {
    struct Case {
        const char* rule;
        const Calendar* calendar;
        int year, month, day;
        const char* withYear;
        const char* withoutYear;
    };
    const Case cases[] = {
        {"same month, Sunday first", &shareSundayFirst, 2026, 12, 17, "Dec 13 \u2013 17, 2026", "Dec 13 \u2013 17"},
        {"same month, Monday first", &shareMondayFirst, 2026, 12, 17, "Dec 14 \u2013 17, 2026", "Dec 14 \u2013 17"},
        {"across months", &shareSundayFirst, 2026, 12, 2, "Nov 29 \u2013 Dec 2, 2026", "Nov 29 \u2013 Dec 2"},
        {"across the New Year", &shareSundayFirst, 2027, 1, 1, "Dec 27, 2026 \u2013 Jan 1, 2027",
         "Dec 27 \u2013 Jan 1"},
        {"the week started today, the short day", &shareSundayFirst, 2026, 3, 29, "Mar 29, 2026", "Mar 29"},
        {"Monday first across the short Sunday", &shareMondayFirst, 2026, 3, 29, "Mar 23 \u2013 29, 2026",
         "Mar 23 \u2013 29"},
        {"Monday first across the long Sunday", &shareMondayFirst, 2026, 10, 25, "Oct 19 \u2013 25, 2026",
         "Oct 19 \u2013 25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Half an hour after midnight and half an hour before it must give the same range. Days
        // have to be counted by the calendar: on October 25, which lasts 25 hours, going back six
        // times 24 hours from 23:30 lands on October 20 instead of 19.
        for (const int hour : {0, 23}) {
            const Date now = localTime(*c.calendar, c.year, c.month, c.day, hour, 30);
            EXPECT_EQ(ShareCard::dates(now, *c.calendar, true), QString::fromUtf8(c.withYear)) << hour;
            EXPECT_EQ(ShareCard::dates(now, *c.calendar, false), QString::fromUtf8(c.withoutYear)) << hour;
        }
    }
}

// Seconds are cut down to whole minutes, never rounded up: 3599 gives 59 m and 1500.9 gives 25 m.
// A zero minute part is dropped after hours, as in "1 h", but stays as "0 m" when there is nothing
// else to show.
TEST(ShareCard, TheFocusLineCountsSessionsAndWholeMinutes) {
    struct Case {
        const char* rule;
        int sessions;
        double seconds;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"no session, whatever the seconds", 0, 5000, std::nullopt},
        {"one session of nothing", 1, 0, QStringLiteral("1 focus session \u00B7 0 m")},
        {"just under an hour", 2, 3599, QStringLiteral("2 focus sessions \u00B7 59 m")},
        {"an hour", 2, 3600, QStringLiteral("2 focus sessions \u00B7 1 h")},
        {"an hour and a minute", 3, 3660, QStringLiteral("3 focus sessions \u00B7 1 h 1 m")},
        {"1 h 15 m", 3, 4500, QStringLiteral("3 focus sessions \u00B7 1 h 15 m")},
        {"two hours", 3, 7200, QStringLiteral("3 focus sessions \u00B7 2 h")},
        {"25 minutes", 1, 1500.9, QStringLiteral("1 focus session \u00B7 25 m")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ShareCard::focusLine(c.sessions, c.seconds), c.expected);
    }
}

// The stamp uses a two-digit 12-hour clock, where 0:05 reads 12.05am and 13:07 reads 01.07pm. The
// file name uses 24 hours without a separator. On March 29 only two and a half hours have passed
// by 3:30, so the time must be read from the clock, not from the hours since midnight.
TEST(ShareCard, TheStampAndTheFileNameTakeTheLocalTime) {
    struct Case {
        const char* rule;
        int month, day, hour, minute;
        const char* stamp;
        const char* fileName;
    };
    const Case cases[] = {
        {"just after midnight", 12, 15, 0, 5, "2026.12.15 \u00B7 12.05am", "mewtide-week-update-2026-12-15-0005.png"},
        {"half past noon", 12, 15, 12, 30, "2026.12.15 \u00B7 12.30pm", "mewtide-week-update-2026-12-15-1230.png"},
        {"after one", 12, 15, 13, 7, "2026.12.15 \u00B7 01.07pm", "mewtide-week-update-2026-12-15-1307.png"},
        {"morning", 3, 5, 9, 7, "2026.03.05 \u00B7 09.07am", "mewtide-week-update-2026-03-05-0907.png"},
        {"after the clocks went forward", 3, 29, 3, 30, "2026.03.29 \u00B7 03.30am",
         "mewtide-week-update-2026-03-29-0330.png"},
        {"late evening", 10, 25, 23, 59, "2026.10.25 \u00B7 11.59pm", "mewtide-week-update-2026-10-25-2359.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const Date at = localTime(shareSundayFirst, 2026, c.month, c.day, c.hour, c.minute);
        EXPECT_EQ(ShareCard::stamp(at, shareSundayFirst), QString::fromUtf8(c.stamp));
        EXPECT_EQ(ShareCard::fileName(at, shareSundayFirst), QString::fromUtf8(c.fileName));
    }
    // The same moment in UTC is an hour earlier on the clock.
    const Date at = localTime(shareSundayFirst, 2026, 12, 15, 0, 5);
    // That hour crosses midnight, so the date in the name moves back to the 14th as well.
    EXPECT_EQ(ShareCard::fileName(at, Calendar::utc()), QStringLiteral("mewtide-week-update-2026-12-14-2305.png"));
}

}  // namespace
