/*
 * Pins down how a weekly work schedule is normalised, queried and stored. A day is a flag plus
 * start and end minutes counted from midnight, and an end before the start means the day runs past
 * midnight. The query tests set up a schedule, turn local June 2026 times into instants through a
 * Berlin calendar and ask for the window, the working state or the next boundary. Construction and
 * validated() repair bad values, while direct field edits, settingHours() and JSON decoding keep
 * values as given, so the two paths are tested apart.
 */
#include "Reminders/WorkSchedule.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

// Sunday first: index 0 Sunday ... 6 Saturday.
WorkSchedule weekdaysOnly() {
    // Builds on the default week, in which Monday to Friday are already enabled from 09:00 to
    // 18:00.
    WorkSchedule s;
    s.days[0].enabled = false;
    s.days[6].enabled = false;
    return s;
}

// 2026-06-01 is a Monday.
Date inJune(const Calendar& c, int day, int hour, int minute = 0) { return localTime(c, 2026, 6, day, hour, minute); }

// Each minute is limited to 0..1439 first, and only then are start and end compared. In the fourth
// row 1500 becomes 1439, which equals the end, so the day turns into 540 to 1080. Comparing first
// would let a day of no length through.
TEST(WorkSchedule, NormalisationTable) {
    struct Case {
        const char* rule;
        WorkDay given;
        WorkDay expected;
    };
    const Case cases[] = {
        {"equal minutes become the standard day", {true, 600, 600}, {true, 540, 1080}},
        {"equal minutes keep the day off", {false, 300, 300}, {false, 540, 1080}},
        {"minutes are limited to the day", {false, -5, 2000}, {false, 0, 1439}},
        {"limits that meet are then made standard", {true, 1500, 1439}, {true, 540, 1080}},
        {"an overnight day is kept", {true, 1320, 360}, {true, 1320, 360}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        std::vector<WorkDay> days(7, WorkDay::standard());
        // Only one day in the middle is replaced, so the list keeps its valid length of seven and
        // the rule for single days is what gets tested.
        days[3] = c.given;
        const WorkSchedule s(days, 5, std::nullopt);
        EXPECT_EQ(s.days[3], c.expected);
        // Normalising a normalised schedule must change nothing.
        EXPECT_EQ(s.validated(), s);
    }

    // A list that does not hold seven days is dropped whole, not padded: the six disabled days
    // given here leave no trace in the result.
    EXPECT_EQ(WorkSchedule(std::vector<WorkDay>(6, WorkDay{false, 0, 60}), 5, std::nullopt).days,
              std::vector<WorkDay>(7, WorkDay::standard()));
    EXPECT_EQ(WorkSchedule(std::vector<WorkDay>(8, WorkDay{false, 0, 60}), 5, std::nullopt).days.size(), 7u);
    // The idle threshold is limited to 1..30 minutes, so 0 becomes 1 and 45 becomes 30. The empty
    // day list plays no part in these checks.
    EXPECT_EQ(WorkSchedule({}, 0, std::nullopt).idleThresholdMinutes, 1);
    EXPECT_EQ(WorkSchedule({}, 45, std::nullopt).idleThresholdMinutes, 30);
    const Date pause(1000.5);
    EXPECT_EQ(WorkSchedule({}, 5, pause).pausedUntil, pause);
}

// A window includes its start and excludes its end. The next boundary is later than the moment
// asked about: at 09:00 it is 18:00 and not 09:00 itself, and at 18:00 it is 09:00 the next day.
TEST(WorkSchedule, DefaultDayBoundaries) {
    const Calendar cal = calendarIn("Europe/Berlin");
    const WorkSchedule s;
    struct Case {
        const char* rule;
        Date at;
        bool working;
        Date next;
    };
    const Case cases[] = {
        {"just before the start", inJune(cal, 1, 8, 59), false, inJune(cal, 1, 9)},
        {"the start is included", inJune(cal, 1, 9), true, inJune(cal, 1, 18)},
        {"the end is excluded", inJune(cal, 1, 18), false, inJune(cal, 2, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(s.isWorking(c.at, cal), c.working);
        EXPECT_EQ(s.nextBoundary(c.at, cal), c.next);
    }
}

TEST(WorkSchedule, DaysOffAreSkipped) {
    const Calendar cal = calendarIn("Europe/Berlin");
    const WorkSchedule s = weekdaysOnly();
    // Friday 5 June at 18:00 is already past the end, and Saturday and Sunday are off, so the
    // search has to reach Monday 8 June at 09:00.
    EXPECT_EQ(s.nextBoundary(inJune(cal, 5, 18), cal), inJune(cal, 8, 9));
    EXPECT_FALSE(s.isWorking(inJune(cal, 6, 12), cal));
    EXPECT_TRUE(s.isDayOff(inJune(cal, 6, 12), cal));
    EXPECT_FALSE(s.isDayOff(inJune(cal, 5, 12), cal));
    // window() is given the start of a local day and returns nothing when that day is off.
    EXPECT_FALSE(s.window(cal.startOfDay(inJune(cal, 7, 0)), cal).has_value());
}

TEST(WorkSchedule, OvernightWindowCoversTheNextMorningEvenOnADayOff) {
    const Calendar cal = calendarIn("Europe/Berlin");
    WorkSchedule s = weekdaysOnly();
    s.days[5] = {true, 1320, 360};  // Friday 22:00 to 06:00
    EXPECT_TRUE(s.days[5].isOvernight());
    // A window belongs to the day it starts on: asking for Friday gives a window that ends on
    // Saturday at 06:00.
    EXPECT_EQ(s.window(cal.startOfDay(inJune(cal, 5, 0)), cal), (WorkWindow{inJune(cal, 5, 22), inJune(cal, 6, 6)}));
    // Saturday is off, yet 03:00 counts as work because Friday's window is still open. isWorking()
    // therefore has to look at yesterday's window as well as today's.
    EXPECT_TRUE(s.isWorking(inJune(cal, 6, 3), cal));
    EXPECT_FALSE(s.isWorking(inJune(cal, 6, 6), cal));
    EXPECT_EQ(s.nextBoundary(inJune(cal, 6, 3), cal), inJune(cal, 6, 6));
    // Only yesterday's window reaches into today.
    EXPECT_FALSE(s.isWorking(inJune(cal, 7, 3), cal));
}

TEST(WorkSchedule, EveryDayOffHasNoWindowsAndNoBoundary) {
    const Calendar cal = calendarIn("Europe/Berlin");
    WorkSchedule s;
    for (auto& d : s.days) d.enabled = false;
    // 1 to 7 June run from Monday to Sunday, so each weekday is asked once.
    for (int day = 1; day <= 7; ++day) {
        EXPECT_FALSE(s.window(cal.startOfDay(inJune(cal, day, 0)), cal).has_value());
        EXPECT_FALSE(s.isWorking(inJune(cal, day, 12), cal));
    }
    // With no window to find, the search for a boundary has to give up and return nothing.
    EXPECT_FALSE(s.nextBoundary(inJune(cal, 3, 12), cal).has_value());
}

TEST(WorkSchedule, WindowsFollowLocalClockTimeAcrossClockChanges) {
    const Calendar cal = calendarIn("Europe/Berlin");
    // Sunday 2026-03-29: clocks go from 02:00 to 03:00.
    const Date day = localTime(cal, 2026, 3, 29);
    WorkSchedule s;
    s.days[0] = {true, 150, 600};  // 02:30 does not exist that day
    const auto gap = s.window(day, cal);
    ASSERT_TRUE(gap.has_value());
    // A start inside the skipped hour moves to the first moment after it, so 02:30 becomes 03:00.
    EXPECT_EQ(gap->start, localTime(cal, 2026, 3, 29, 3, 0));
    // Checks the same instant without the calendar helpers: 03:00 Berlin summer time is 01:00 UTC.
    EXPECT_EQ(gap->start.unixSeconds(), QDateTime(QDate(2026, 3, 29), QTime(1, 0), QTimeZone::utc()).toSecsSinceEpoch());

    s.days[0] = {true, 120, 150};  // 02:00 to 02:30: both ends fall into the gap
    // Both ends move to 03:00, which leaves a window of no length, and that is reported as no
    // window.
    EXPECT_FALSE(s.window(day, cal).has_value());

    // Saturday 22:00 to Sunday 06:00 lasts seven real hours that night, nine in autumn.
    s.days[6] = {true, 1320, 360};
    const auto spring = s.window(localTime(cal, 2026, 3, 28), cal);
    ASSERT_TRUE(spring.has_value());
    EXPECT_EQ(spring->end - spring->start, 7 * 3600.0);
    // 24 October 2026 is the Saturday before the clocks go back, so the hour from 02:00 to 03:00
    // passes twice inside this window.
    const auto autumn = s.window(localTime(cal, 2026, 10, 24), cal);
    ASSERT_TRUE(autumn.has_value());
    EXPECT_EQ(autumn->end - autumn->start, 9 * 3600.0);
}

TEST(WorkSchedule, DecodingIsStrict) {
    const auto parse = [](const char* text) { return Json::parseObject(QByteArray(text)).value_or(QJsonObject()); };
    const QString day = QStringLiteral(R"({"enabled": true, "startMinute": 540, "endMinute": 1080})");
    // The rest text has to bring its own leading comma. The two-argument arg() fills both places
    // in one pass, so inserted text is not searched for place markers again.
    const auto schedule = [&](const QString& days, const QString& rest) {
        return parse(QStringLiteral(R"({"days": [%1]%2})").arg(days, rest).toUtf8().constData());
    };
    struct Case {
        const char* rule;
        QJsonObject json;
        bool decodes;
    };
    const Case cases[] = {
        {"complete without a pause", schedule(day, QStringLiteral(R"(, "idleThresholdMinutes": 5)")), true},
        {"no threshold", schedule(day, QString()), false},
        {"threshold of the wrong type", schedule(day, QStringLiteral(R"(, "idleThresholdMinutes": "5")")), false},
        {"a day without its end",
         schedule(QStringLiteral(R"({"enabled": true, "startMinute": 540})"), QStringLiteral(R"(, "idleThresholdMinutes": 5)")),
         false},
        {"a day that is not an object", schedule(QStringLiteral("1"), QStringLiteral(R"(, "idleThresholdMinutes": 5)")), false},
        {"a pause of the wrong type", schedule(day, QStringLiteral(R"(, "idleThresholdMinutes": 5, "pausedUntil": "soon")")),
         false},
        {"a null pause", schedule(day, QStringLiteral(R"(, "idleThresholdMinutes": 5, "pausedUntil": null)")), true},
        {"no days", parse(R"({"idleThresholdMinutes": 5})"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(WorkSchedule::fromJson(c.json).has_value(), c.decodes);
    }
    // Decoding does not normalise: one day stays one day until validated.
    const auto one = WorkSchedule::fromJson(schedule(day, QStringLiteral(R"(, "idleThresholdMinutes": 99)"))).value();
    EXPECT_EQ(one.days.size(), 1u);
    // 99 is above the limit of 30 that construction applies, so it shows that decoding passes the
    // number through.
    EXPECT_EQ(one.idleThresholdMinutes, 99);
    EXPECT_FALSE(one.pausedUntil.has_value());
}

TEST(WorkSchedule, EncodingLeavesOutAnAbsentPauseAndRoundTrips) {
    WorkSchedule s = weekdaysOnly();
    s.days[2] = {true, 1320, 360};
    s.idleThresholdMinutes = 12;
    EXPECT_FALSE(s.toJson().contains(QStringLiteral("pausedUntil")));
    // A quarter of a second has an exact binary form, so the comparison after the round trip can
    // be exact.
    s.pausedUntil = Date(799999999.25);
    // Going through JSON text also covers how numbers are written and read back.
    const auto reparsed = Json::parseObject(Json::compact(s.toJson()));
    ASSERT_TRUE(reparsed.has_value());
    EXPECT_EQ(WorkSchedule::fromJson(*reparsed).value(), s);
}

TEST(WorkSchedule, SettingHoursGivesEveryDayTheHoursAndKeepsFlagsThresholdAndPause) {
    WorkSchedule schedule;
    schedule.days[0].enabled = false;
    schedule.days[6].enabled = false;
    // Gives one day hours of its own, to show that settingHours() overwrites them too.
    schedule.days[3] = {true, 600, 700};
    schedule.idleThresholdMinutes = 12;
    schedule.pausedUntil = Date{800000000.0};
    const WorkSchedule set = schedule.settingHours(480, 1020);
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Only the hours are replaced: days 0 and 6 stay off, and the other five stay on.
        EXPECT_EQ(set.days[i], (WorkDay{i != 0 && i != 6, 480, 1020}));
    }
    EXPECT_EQ(set.idleThresholdMinutes, 12);
    EXPECT_EQ(set.pausedUntil, schedule.pausedUntil);

    const WorkSchedule overnight = schedule.settingHours(1320, 360);
    EXPECT_EQ(overnight.days[1], (WorkDay{true, 1320, 360})) << "past midnight, stored as given";
    EXPECT_EQ(schedule.settingHours(-5, 2000).days[2], (WorkDay{true, -5, 2000})) << "the store validates, not this";
}

}  // namespace
