/*
 * Pins down how a weekly schedule and a moment become a status, and how that status becomes a
 * stage and one line of text. The first tests build statuses by hand and check only the last step;
 * the later ones run a schedule through statusAt(), which fixes the Berlin calendar, the
 * twelveHour() clock and English weekday names, so results don't hang on the machine's zone or
 * language. Dates come from june() unless a test needs another zone or a clock change.
 */
#include "TestSupport.h"
#include "Today/WorkdayStatus.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using Stage = WorkdayStatus::Status::Stage;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

// Leaving out the progress gives an empty optional, which is not the same as 0.0: a working status
// without one is Stage::day, while 0.0 is Stage::sunrise.
WorkdayStatus::Status status(bool working, const char* title, const char* detail,
                             std::optional<double> progress = std::nullopt) {
    return {working, QString::fromUtf8(title), QString::fromUtf8(detail), progress};
}

TEST(WorkdayStatus, StageFollowsProgress) {
    struct Case {
        const char* rule;
        WorkdayStatus::Status status;
        Stage stage;
    };
    // Whether the status is working comes first, so a progress of 0.5 cannot lift an off status.
    // The day stage includes both its limits: 0.149 is still sunrise, 0.15 and 0.85 are day, and
    // 0.851 is sunset.
    const Case cases[] = {
        {"not working", status(false, "Off hours", "Back at 9:00 AM"), Stage::off},
        {"not working ignores a progress", status(false, "Off hours", "", 0.5), Stage::off},
        {"working without a progress", status(true, "Workday", "1m left"), Stage::day},
        {"start of the window", status(true, "Workday", "8h 0m left", 0.0), Stage::sunrise},
        {"just below 0.15", status(true, "Workday", "", 0.149), Stage::sunrise},
        {"0.15 exactly", status(true, "Workday", "", 0.15), Stage::day},
        {"0.85 exactly", status(true, "Workday", "", 0.85), Stage::day},
        {"just above 0.85", status(true, "Workday", "", 0.851), Stage::sunset},
        {"the end", status(true, "Workday", "", 1.0), Stage::sunset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.status.stage(), c.stage);
    }
}

TEST(WorkdayStatus, OneLineText) {
    struct Case {
        const char* rule;
        WorkdayStatus::Status status;
        const char* expected;
    };
    // A working status gets its suffix after the detail and drops the title. Otherwise title and
    // detail are joined by a comma and the detail's first letter is lowered, except that "No
    // working hours yet" keeps two full sentences. An empty detail leaves the title with no
    // dangling comma.
    const Case cases[] = {
        {"time left", status(true, "Workday", "2h 5m left", 0.5), "2h 5m left in your workday"},
        {"a minute left", status(true, "Workday", "1m left", 0.99), "1m left in your workday"},
        {"no working hours", status(false, "No working hours yet", "Set them on Schedule."),
         "No working hours yet. Set them on Schedule."},
        {"off hours", status(false, "Off hours", "Back at 9:00 AM"), "Off hours, back at 9:00 AM"},
        {"day off", status(false, "Day off", "Back at 9:00 AM on Monday"), "Day off, back at 9:00 AM on Monday"},
        {"only a working status says in your workday", status(false, "Off hours", "5m left"), "Off hours, 5m left"},
        {"no detail", status(false, "Day off", ""), "Day off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.status.text(), QString::fromUtf8(c.expected));
    }
}

TEST(WorkdayStatus, DaytimeIsSixToSeventeenLocalHours) {
    const Calendar tokyo = calendarIn("Asia/Tokyo");
    struct Case {
        int hour, minute;
        bool daytime;
    };
    // The range is half open: 6:00 is in and 18:00 is out, with a case one minute before each
    // limit.
    const Case cases[] = {{5, 59, false}, {6, 0, true}, {12, 0, true}, {17, 59, true}, {18, 0, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hour << ":" << c.minute);
        EXPECT_EQ(WorkdayStatus::isDaytime(localTime(tokyo, 2026, 6, 15, c.hour, c.minute), tokyo), c.daytime);
    }
}

}  // namespace

namespace {

using whiskerly::testing::berlin;

std::function<QString(Date)> twelveHour() {
    return [](Date date) {
        const auto c = berlin.components(date);
        // Hours 0 and 12 both leave remainder 0 and must show as 12; hour 22 gives 10, and the AM
        // or PM part tells the halves apart.
        const int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
        return QStringLiteral("%1:%2 %3")
            .arg(hour12)
            .arg(c.minute, 2, 10, QLatin1Char('0'))
            .arg(c.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    };
}

WorkdayStatus::Status statusAt(const WorkSchedule& schedule, Date now) {
    return WorkdayStatus::status(schedule, now, berlin, twelveHour(), QLocale(QLocale::English));
}

// A WorkDay is an enabled flag, then start and end in minutes after midnight: 540 is 9:00 and 1080
// is 18:00.
WorkSchedule sameEveryDay(WorkDay day) {
    WorkSchedule schedule;
    schedule.days = std::vector<WorkDay>(7, day);
    return schedule;
}

// The list starts on Sunday, so front and back are Sunday and Saturday. The other five days keep
// the default window, 9:00 to 18:00.
WorkSchedule weekdays() {
    WorkSchedule schedule;
    schedule.days.front().enabled = false;
    schedule.days.back().enabled = false;
    return schedule;
}

// Monday 15 June 2026 and the days around it.
Date june(int day, int hour, int minute = 0, int second = 0) {
    return localTime(berlin, 2026, 6, day, hour, minute, second);
}

TEST(WorkdayStatus, NoWorkingHours) {
    // 10:00 lies inside the 540 to 1080 window, but with every day disabled those hours must count
    // for nothing.
    const auto result = statusAt(sameEveryDay({false, 540, 1080}), june(15, 10));
    EXPECT_EQ(result, status(false, "No working hours yet", "Set them on Schedule."));
    EXPECT_EQ(WorkdayStatus::text(sameEveryDay({false, 540, 1080}), june(15, 10), berlin, twelveHour()),
              QStringLiteral("No working hours yet. Set them on Schedule."));
}

TEST(WorkdayStatus, TimeLeftWhileWorking) {
    const WorkSchedule standard;
    struct Case {
        const char* rule;
        Date now;
        const char* detail;
        double progress;
    };
    // The time left is rounded up to whole minutes, so a running window doesn't show "0m left": at
    // 17:00:30, 59.5 minutes become 60 and read "1h 0m left". The progress stays unrounded, in
    // seconds out of 9 * 3600 = 32400, or in minutes out of 540.
    const Case cases[] = {
        {"at the start", june(15, 9), "9h 0m left", 0.0},
        {"an hour in", june(15, 10), "8h 0m left", 1.0 / 9},
        {"exactly two hours left", june(15, 16), "2h 0m left", 7.0 / 9},
        {"two hours and five minutes", june(15, 15, 55), "2h 5m left", (6 * 60 + 55) / 540.0},
        {"minutes only under an hour", june(15, 17, 15), "45m left", 495 / 540.0},
        {"59 minutes and a bit round up to an hour", june(15, 17, 0, 30), "1h 0m left", (8 * 3600 + 30) / 32400.0},
        {"30 seconds left", june(15, 17, 59, 30), "1m left", (32400 - 30) / 32400.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto result = statusAt(standard, c.now);
        EXPECT_TRUE(result.isWorking);
        EXPECT_EQ(result.title, QStringLiteral("Workday"));
        EXPECT_EQ(result.detail, QString::fromUtf8(c.detail));
        // ASSERT ends the test here if there is no progress, because the next line dereferences
        // the optional.
        ASSERT_TRUE(result.progress.has_value());
        EXPECT_NEAR(*result.progress, c.progress, 1e-9);
    }
    EXPECT_EQ(statusAt(standard, june(15, 15, 55)).text(), QStringLiteral("2h 5m left in your workday"));
}

TEST(WorkdayStatus, BackAtTheNextStart) {
    struct Case {
        const char* rule;
        WorkSchedule schedule;
        Date now;
        const char* title;
        const char* detail;
        const char* text;
    };
    // The end is exclusive, so 18:00 sharp is already off. A start later today gets no day, one on
    // the next date gets "tomorrow", and a later one gets its weekday. The title depends on
    // whether today has a window: Friday at 19:00 is "Off hours", Saturday is "Day off".
    const Case cases[] = {
        {"before the start", WorkSchedule(), june(15, 7), "Off hours", "Back at 9:00 AM",
         "Off hours, back at 9:00 AM"},
        {"at the end", WorkSchedule(), june(15, 18), "Off hours", "Back at 9:00 AM tomorrow",
         "Off hours, back at 9:00 AM tomorrow"},
        {"Friday evening of a weekdays week", weekdays(), june(19, 19), "Off hours", "Back at 9:00 AM on Monday",
         "Off hours, back at 9:00 AM on Monday"},
        {"Saturday", weekdays(), june(20, 12), "Day off", "Back at 9:00 AM on Monday",
         "Day off, back at 9:00 AM on Monday"},
        {"Sunday", weekdays(), june(21, 12), "Day off", "Back at 9:00 AM tomorrow", "Day off, back at 9:00 AM tomorrow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto result = statusAt(c.schedule, c.now);
        EXPECT_EQ(result, status(false, c.title, c.detail));
        EXPECT_EQ(result.stage(), Stage::off);
        EXPECT_EQ(result.text(), QString::fromUtf8(c.text));
    }
}

TEST(WorkdayStatus, OvernightWindowFoundThroughYesterday) {
    // An end before the start (22:00 to 6:00) means the window ends on the next day. At 2:00 on
    // Tuesday the running window is Monday's, with 4 of its 8 hours gone.
    const auto result = statusAt(sameEveryDay({true, 1320, 360}), june(16, 2));
    EXPECT_EQ(result, status(true, "Workday", "4h 0m left", 0.5));
    EXPECT_EQ(result.stage(), Stage::day);

    // Friday night into a Saturday off: working until 06:00, then a day off.
    WorkSchedule fridayNight = sameEveryDay({false, 540, 1080});
    // Index 5 is Friday, counting from Sunday at 0.
    fridayNight.days[5] = {true, 1320, 360};
    EXPECT_EQ(statusAt(fridayNight, june(20, 3)), status(true, "Workday", "3h 0m left", 5.0 / 8));
    // At 6:00 Friday's window has just ended and Saturday has none of its own, so the title
    // changes at once. The next start is six days away, hence the weekday name.
    EXPECT_EQ(statusAt(fridayNight, june(20, 6)), status(false, "Day off", "Back at 10:00 PM on Friday"));
}

// An overnight window that runs into the next day's window makes one stretch of work: the
// time left runs to the later end, not to the end of the first window.
TEST(WorkdayStatus, OverlappingWindowsEndAtTheLaterEnd) {
    WorkSchedule schedule = sameEveryDay({false, 540, 1080});
    schedule.days[0] = {true, 1200, 600};  // Sunday 20:00 to Monday 10:00
    schedule.days[1] = {true, 540, 1020};  // Monday 09:00 to 17:00
    // The stretch runs from Sunday 20:00 to Monday 17:00: 21 hours.
    struct Case {
        const char* rule;
        Date now;
        const char* detail;
        double progress;
    };
    // Progress is also measured over the whole stretch: Monday 9:30 is 13.5 hours after Sunday
    // 20:00. At 8:00 the second window hasn't begun, yet its end already counts, giving 9 hours
    // left instead of 2.
    const Case cases[] = {
        {"inside both windows", june(15, 9, 30), "7h 30m left", 13.5 / 21},
        {"before the second window starts", june(15, 8), "9h 0m left", 12.0 / 21},
        {"after the first window ends", june(15, 11), "6h 0m left", 15.0 / 21},
        {"on Sunday evening", june(14, 21), "20h 0m left", 1.0 / 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto result = statusAt(schedule, c.now);
        EXPECT_TRUE(result.isWorking);
        EXPECT_EQ(result.detail, QString::fromUtf8(c.detail));
        ASSERT_TRUE(result.progress.has_value());
        EXPECT_NEAR(*result.progress, c.progress, 1e-9);
    }

    // Windows that touch are one stretch too.
    schedule.days[0] = {true, 1200, 540};  // Sunday 20:00 to Monday 09:00
    // Treated apart, the first window would leave only 30 minutes at 8:30; joined, the time runs
    // on to 17:00.
    EXPECT_EQ(statusAt(schedule, june(15, 8, 30)).detail, QStringLiteral("8h 30m left"));
}

TEST(WorkdayStatus, WindowsFollowLocalTimeAcrossAClockChange) {
    // Clocks go forward at 02:00 on Sunday 29 March 2026 in Berlin.
    const Date sundayAfternoon = localTime(berlin, 2026, 3, 29, 13, 30);
    // Counting 9 elapsed hours from midnight would start this window at 10:00 on the clock. Taken
    // as local time it runs from 9:00 to 18:00, and 13:30 is its exact middle.
    const auto day = statusAt(WorkSchedule(), sundayAfternoon);
    EXPECT_EQ(day.detail, QStringLiteral("4h 30m left"));
    ASSERT_TRUE(day.progress.has_value());
    EXPECT_NEAR(*day.progress, 0.5, 1e-9);

    // The night of Saturday to Sunday lasts 7 real hours; at 03:30 4.5 of them have passed.
    const Date sundayNight = localTime(berlin, 2026, 3, 29, 3, 30);
    const auto night = statusAt(sameEveryDay({true, 1320, 360}), sundayNight);
    EXPECT_EQ(night.detail, QStringLiteral("2h 30m left"));
    ASSERT_TRUE(night.progress.has_value());
    EXPECT_NEAR(*night.progress, 4.5 / 7, 1e-9);
}

TEST(WorkdayStatus, WeekdayNameFollowsTheLocale) {
    // Called directly because statusAt() fixes English. The locale changes only the weekday name;
    // the surrounding words stay English.
    const auto result = WorkdayStatus::status(weekdays(), june(20, 12), berlin, twelveHour(),
                                              QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(result.detail, QStringLiteral("Back at 9:00 AM on lundi"));
}

}  // namespace
