/*
 * Checks the rules for a run of days on which something was counted. A streak is a value: counting
 * a day or taking it back returns a new one, and asking for the length to show leaves it as it
 * was. A work schedule decides which skipped days do no harm, and a calendar decides where a day
 * begins. Most tests share one June week with three schedules, and the last ones cover the JSON
 * form and the comparison with today.
 */
#include "Reminders/DayStreak.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

// Text that does not parse becomes an empty object, so a typing slip in a case would decode as the
// default streak.
QJsonObject parseStreak(const char* text) { return Json::parseObject(QByteArray(text)).value_or(QJsonObject()); }

// June 2026 in Berlin: Monday the 1st, Friday the 5th, the weekend, Monday the 8th.
struct Week {
    Calendar cal = calendarIn("Europe/Berlin");
    WorkSchedule weekdays;
    WorkSchedule everyDay;
    WorkSchedule noDays;

    // Index 0 is Sunday and index 6 is Saturday. The schedule for every day relies on all days
    // being enabled by default.
    Week() {
        weekdays.days[0].enabled = false;
        weekdays.days[6].enabled = false;
        for (auto& d : noDays.days) d.enabled = false;
    }
    Date at(int day, int hour = 12) const { return localTime(cal, 2026, 6, day, hour); }
    // Streaks keep the start of their last day, so expected values must use this and not the noon
    // that at gives.
    Date midnight(int day) const { return cal.startOfDay(at(day)); }
    // The arguments are not in field order: celebrated and best come last here. Best is raised to
    // the current length, so streak(4, 5, 3) has a best of 4, while streak(4, 5, 3, 9) keeps 9.
    DayStreak streak(qint64 current, int lastDay, qint64 celebrated = 0, qint64 best = 0) const {
        return DayStreak{current, std::max(best, current), midnight(lastDay), celebrated};
    }
};

TEST(DayStreak, CountingADay) {
    const Week w;
    struct Case {
        const char* rule;
        DayStreak before;
        Date on;
        const WorkSchedule* schedule;
        DayStreak after;
        std::optional<qint64> milestone;
    };
    // A milestone is reported when the new length hits it exactly and it is above the celebrated
    // one: 2 to 3 gives 3, but 8 to 9 gives none though 7 was never cheered. A restart sets
    // celebrated back to 0 and keeps best. From Friday the 5th to Monday the 8th, Saturday and
    // Sunday lie between; the run lives on if both are off and restarts at 1 if they are working
    // days.
    const Case cases[] = {
        {"the first day starts a run", DayStreak(), w.at(3), &w.weekdays, w.streak(1, 3), std::nullopt},
        {"the same day counts once, at any hour", w.streak(2, 3), w.at(3, 23), &w.weekdays, w.streak(2, 3), std::nullopt},
        {"the next day extends the run", w.streak(2, 3), w.at(4, 0), &w.weekdays, w.streak(3, 4, 3), 3},
        {"a weekend off bridges Friday to Monday", w.streak(4, 5, 3), w.at(8), &w.weekdays, w.streak(5, 8, 3),
         std::nullopt},
        {"a missed working Saturday restarts the run", w.streak(4, 5, 3, 9), w.at(8), &w.everyDay,
         DayStreak{1, 9, w.midnight(8), 0}, std::nullopt},
        {"a day off counts like any other", w.streak(1, 5), w.at(6), &w.weekdays, w.streak(2, 6), std::nullopt},
        {"a back-dated day restarts the run", w.streak(3, 4, 3), w.at(2), &w.weekdays, DayStreak{1, 3, w.midnight(2), 0},
         std::nullopt},
        {"six becomes seven with its milestone", w.streak(6, 3, 3), w.at(4), &w.everyDay, w.streak(7, 4, 7), 7},
        {"an uncheered lower milestone is not cheered late", w.streak(8, 3, 0), w.at(4), &w.everyDay, w.streak(9, 4, 0),
         std::nullopt},
        {"thirteen to fourteen is cheered", w.streak(13, 3, 0), w.at(4), &w.everyDay, w.streak(14, 4, 14), 14},
        {"best is kept when higher", DayStreak{2, 20, w.midnight(3), 0}, w.at(4), &w.everyDay,
         DayStreak{3, 20, w.midnight(4), 3}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto result = c.before.counted(c.on, *c.schedule, w.cal);
        EXPECT_EQ(result.streak, c.after);
        EXPECT_EQ(result.milestone, c.milestone);
    }
}

TEST(DayStreak, MoreThanFourHundredDaysBreakTheRunEvenWhenAllAreOff) {
    const Week w;
    const DayStreak old{5, 5, w.midnight(1), 0};
    // Adding 402 days leaves 401 between the two dates, one too many. With no working days in the
    // schedule, nothing but this limit can end the run.
    const Date later = w.cal.addingDays(402, w.midnight(1));
    EXPECT_EQ(old.counted(later, w.noDays, w.cal).streak.current, 1);
    EXPECT_EQ(old.shown(later, w.noDays, w.cal), 0);
    const Date justWithin = w.cal.addingDays(401, w.midnight(1));  // 400 days between
    EXPECT_EQ(old.counted(justWithin, w.noDays, w.cal).streak.current, 6);
}

TEST(DayStreak, TakingADayBack) {
    const Week w;
    struct Case {
        const char* rule;
        DayStreak before;
        Date on;
        const WorkSchedule* schedule;
        DayStreak after;
    };
    // The streak does not store its earlier days, so the new last day is worked out from the
    // schedule: back from Monday the 8th, past the 7th and 6th, to Friday the 5th. If no working
    // day is found, the length still drops by one but the last day is left empty. Best is not
    // lowered, and celebrated goes back to 0 just when the run ends.
    const Case cases[] = {
        {"another day changes nothing", w.streak(3, 4), w.at(5), &w.weekdays, w.streak(3, 4)},
        {"an empty streak changes nothing", DayStreak(), w.at(5), &w.weekdays, DayStreak()},
        {"a run of one ends", w.streak(1, 4, 0, 6), w.at(4, 20), &w.weekdays, DayStreak{0, 6, std::nullopt, 0}},
        {"Monday goes back to the Friday before the weekend", w.streak(5, 8, 3), w.at(8), &w.weekdays,
         DayStreak{4, 5, w.midnight(5), 3}},
        {"with every day off the run has no last day", w.streak(5, 8, 3), w.at(8), &w.noDays,
         DayStreak{4, 5, std::nullopt, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.before.uncounted(c.on, *c.schedule, w.cal), c.after);
    }
}

TEST(DayStreak, UncountingThenCountingGivesTheRunBackWithoutASecondCheer) {
    const Week w;
    const auto first = w.streak(2, 3).counted(w.at(4), w.everyDay, w.cal);
    ASSERT_EQ(first.milestone, 3);
    // The length drops to 2 but celebrated stays at 3, which is why reaching 3 again brings no
    // second cheer.
    const DayStreak back = first.streak.uncounted(w.at(4), w.everyDay, w.cal);
    EXPECT_EQ(back.current, 2);
    const auto again = back.counted(w.at(4, 18), w.everyDay, w.cal);
    EXPECT_EQ(again.streak, first.streak);
    EXPECT_FALSE(again.milestone.has_value());
}

TEST(DayStreak, TheLengthToShow) {
    const Week w;
    // Working days strictly between the last counted day and the day asked about end the run; the
    // day asked about does not, since it can still be counted. On the 8th just the weekend lies
    // between, on the 9th Monday does too.
    const DayStreak friday = w.streak(4, 5);
    EXPECT_EQ(friday.shown(w.at(5, 23), w.weekdays, w.cal), 4);
    EXPECT_EQ(friday.shown(w.at(6), w.weekdays, w.cal), 4);       // the next day can still extend it
    EXPECT_EQ(friday.shown(w.at(8), w.weekdays, w.cal), 4);       // the weekend was off
    EXPECT_EQ(friday.shown(w.at(9), w.weekdays, w.cal), 0);       // Monday was missed
    EXPECT_EQ(friday.shown(w.at(7), w.everyDay, w.cal), 0);       // Saturday was a working day
    EXPECT_EQ(friday.shown(w.at(2), w.weekdays, w.cal), 0);       // a day before the run
    EXPECT_EQ(DayStreak().shown(w.at(5), w.weekdays, w.cal), 0);
    EXPECT_EQ(friday.current, 4);  // showing changes nothing stored
}

TEST(DayStreak, DecodingFallsBackKeyByKeyAndClampsNothing) {
    struct Case {
        const char* rule;
        const char* json;
        DayStreak expected;
    };
    // Each key falls back on its own: 1.5 is not a whole number and true is not a number, so both
    // become 0. A best below current is kept as read, and a last day is not moved to midnight.
    const Case cases[] = {
        {"empty object", "{}", DayStreak()},
        {"every key", R"({"current": 3, "best": 9, "lastDay": 800000000.5, "celebrated": 3})",
         DayStreak{3, 9, Date(800000000.5), 3}},
        {"wrong types fall back", R"({"current": "3", "best": true, "lastDay": "monday", "celebrated": 1.5})", DayStreak()},
        {"a null day is absent", R"({"current": 2, "lastDay": null})", DayStreak{2, 0, std::nullopt, 0}},
        {"negative and inconsistent values stay", R"({"current": -4, "best": 1, "celebrated": 100})",
         DayStreak{-4, 1, std::nullopt, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(DayStreak::fromJson(parseStreak(c.json)).value(), c.expected);
    }
    // A value that is not an object is refused as a whole and does not become an empty streak.
    EXPECT_FALSE(DayStreak::fromJson(QJsonValue(5)).has_value());
}

TEST(DayStreak, AnAbsentDayIsLeftOutAndAPresentOneRoundTrips) {
    EXPECT_FALSE((DayStreak{1, 1, std::nullopt, 0}).toJson().contains(QStringLiteral("lastDay")));
    const DayStreak full{4, 12, Date(799000000.0), 3};
    // Going through text shows that the date survives being written out and parsed, not just
    // copied between objects.
    const auto reparsed = Json::parseObject(Json::compact(full.toJson()));
    ASSERT_TRUE(reparsed.has_value());
    EXPECT_EQ(DayStreak::fromJson(*reparsed).value(), full);
}

TEST(DayStreak, CountsTodayMeansTheSameCalendarDay) {
    const Calendar cal = calendarIn("America/New_York");
    // At 23:59 in New York it is already the 4th in UTC, so comparing days in any zone but the
    // calendar's would fail here.
    const DayStreak streak{1, 1, cal.startOfDay(localTime(cal, 2026, 6, 3)), 0};
    EXPECT_TRUE(streak.countsToday(localTime(cal, 2026, 6, 3, 23, 59), cal));
    EXPECT_FALSE(streak.countsToday(localTime(cal, 2026, 6, 4, 0, 0), cal));
    EXPECT_FALSE(DayStreak().countsToday(localTime(cal, 2026, 6, 3), cal));
}

}  // namespace
