/*
 * Checks the texts that tell a user when the next reminder comes: a short countdown and a fuller
 * line. The tests fix now at a Berlin wall-clock time and compare complete strings, so wording,
 * rounding and the priority between states are checked together. The fuller line also takes a
 * calendar, a function that writes the time of day and a locale. The last two tests use those
 * arguments to check day counting over a clock change and the language of weekday names.
 */
#include "Settings/ClockFormat.h"
#include "Today/ReminderCountdown.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

using whiskerly::testing::berlin;

// Builds the time formatter that nextLine receives as an argument. The zone is copied into the
// lambda, so the returned function doesn't need the calendar to stay alive. The C locale keeps AM
// and PM the same whatever language the machine is set to.
std::function<QString(Date)> twelveHourIn(const Calendar& calendar) {
    return [zone = calendar.timeZone()](Date date) {
        return timeText(ClockFormat::twelveHour, date, false, QLocale::c(), zone);
    };
}

// Off beats the other states. Holding matters only once the reminder is showing or less than a
// minute away: a due time 600 seconds ahead still counts down while holding, but one 30 seconds
// ahead reads After focus.
TEST(ReminderCountdown, ShortCountdown) {
    const Date now = localTime(berlin, 2026, 6, 15, 10, 0);
    struct Case {
        const char* rule;
        // Empty means that no due time exists, which reads Off hours unless the reminder is
        // showing. That differs from a due time in the past, which reads Now.
        std::optional<double> dueIn;  // seconds after now
        // The rows give the flags in the same order in which text() takes them.
        bool enabled, paused, showing, holding;
        const char* expected;
    };
    // Under 60 seconds the text is Now; from there minutes round up. 61 seconds become 2 minutes,
    // and 3541 seconds become 60 minutes, which is written as 1 h and not as 60 min. A zero minute
    // part is dropped, and hours don't turn into days: 90000 seconds are 25 h.
    const Case cases[] = {
        {"disabled wins over everything", 30, false, true, true, true, "Off"},
        {"paused", 600, true, true, false, false, "Paused"},
        {"holding while showing", 600, true, false, true, true, "After focus"},
        {"holding with the due time under a minute away", 30, true, false, false, true, "After focus"},
        {"holding with the due time past", -300, true, false, false, true, "After focus"},
        {"holding with the due time ten minutes away counts down", 600, true, false, false, true, "in 10 min"},
        {"holding without a due time", std::nullopt, true, false, false, true, "Off hours"},
        {"showing", 600, true, false, true, false, "Now"},
        {"showing without a due time", std::nullopt, true, false, true, false, "Now"},
        {"no due time", std::nullopt, true, false, false, false, "Off hours"},
        {"59 seconds", 59, true, false, false, false, "Now"},
        {"59.9 seconds", 59.9, true, false, false, false, "Now"},
        {"a due time already past", -5, true, false, false, false, "Now"},
        {"exactly a minute", 60, true, false, false, false, "in 1 min"},
        {"61 seconds round up", 61, true, false, false, false, "in 2 min"},
        {"59 minutes", 3540, true, false, false, false, "in 59 min"},
        {"a second over 59 minutes is an hour", 3541, true, false, false, false, "in 1 h"},
        {"one hour", 3600, true, false, false, false, "in 1 h"},
        {"an hour and a second", 3601, true, false, false, false, "in 1 h 1 min"},
        {"an hour and five minutes", 3900, true, false, false, false, "in 1 h 5 min"},
        {"two hours", 7200, true, false, false, false, "in 2 h"},
        {"beyond a day", 90000, true, false, false, false, "in 25 h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        std::optional<Date> dueAt;
        // The due time stays empty for rows without an offset, so those rows reach the code for a
        // missing due time.
        if (c.dueIn) dueAt = now + *c.dueIn;
        EXPECT_EQ(ReminderCountdown::text(dueAt, now, c.enabled, c.paused, c.showing, c.holding),
                  QString::fromUtf8(c.expected));
    }
}

TEST(ReminderCountdown, NextLine) {
    // Wednesday 17 June 2026, 10:00 in Berlin.
    const Date now = localTime(berlin, 2026, 6, 17, 10, 0);
    struct Case {
        const char* rule;
        std::optional<double> dueIn;
        bool enabled;
        // Text that is already formatted; it goes into the line unchanged after "Paused until".
        // Its presence alone marks the pause, as there is no separate flag here.
        std::optional<QString> pausedUntil;
        bool holding;
        // Start of the next window with a reminder. The rows set it only where no due time is
        // given; with both empty the line falls back to Off hours.
        std::optional<Date> firstAt;
        const char* expected;
    };
    // Rounding matches the short text: 3901 seconds are just over 65 minutes, so they read 1 h 6
    // min. The day word depends on the date and not on the distance: 00:05 on 18 June is about 14
    // hours away and still counts as Tomorrow. From two days ahead the weekday is named.
    const Case cases[] = {
        {"disabled wins over everything", 600, false, QStringLiteral("3:00 PM"), true, std::nullopt, "Off"},
        {"a pause wins over a due time", 600, true, QStringLiteral("3:00 PM"), false, std::nullopt,
         "Paused until 3:00 PM"},
        {"holding with the due time under a minute away", 30, true, std::nullopt, true, std::nullopt,
         "After your focus"},
        {"holding with the due time past", -30, true, std::nullopt, true, std::nullopt, "After your focus"},
        {"due in under a minute", 59, true, std::nullopt, false, std::nullopt, "Due now"},
        {"overdue", -600, true, std::nullopt, false, std::nullopt, "Due now"},
        {"a countdown", 1500, true, std::nullopt, false, std::nullopt, "Next in 25 min"},
        {"a countdown while holding", 1500, true, std::nullopt, true, std::nullopt, "Next in 25 min"},
        {"hours and minutes, rounded up", 3901, true, std::nullopt, false, std::nullopt, "Next in 1 h 6 min"},
        {"nothing due and no coming window", std::nullopt, true, std::nullopt, false, std::nullopt, "Off hours"},
        {"first reminder later today", std::nullopt, true, std::nullopt, false, localTime(berlin, 2026, 6, 17, 14, 30),
         "First at 2:30 PM"},
        {"first reminder tomorrow", std::nullopt, true, std::nullopt, false, localTime(berlin, 2026, 6, 18, 9, 0),
         "Tomorrow at 9:00 AM"},
        {"tomorrow even when less than a day away", std::nullopt, true, std::nullopt, false,
         localTime(berlin, 2026, 6, 18, 0, 5), "Tomorrow at 12:05 AM"},
        {"two days ahead names the weekday", std::nullopt, true, std::nullopt, false,
         localTime(berlin, 2026, 6, 19, 9, 0), "Friday at 9:00 AM"},
        {"five days ahead", std::nullopt, true, std::nullopt, false, localTime(berlin, 2026, 6, 22, 9, 0),
         "Monday at 9:00 AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        std::optional<Date> dueAt;
        if (c.dueIn) dueAt = now + *c.dueIn;
        // The calendar decides which day a moment belongs to, the function writes the clock time,
        // and the locale names the weekday. The calendar and the formatter must use the same zone,
        // or the day and the time could disagree.
        EXPECT_EQ(ReminderCountdown::nextLine(dueAt, now, c.enabled, c.pausedUntil, c.holding, c.firstAt, berlin,
                                              twelveHourIn(berlin), QLocale(QLocale::English)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(ReminderCountdown, NextLineCountsCalendarDaysAcrossAClockChange) {
    // Clocks go forward on Sunday 29 March 2026 in Berlin; that day has 23 hours. From Saturday
    // 23:30 to Monday 00:30 is 24 real hours but two calendar days.
    const Date now = localTime(berlin, 2026, 3, 28, 23, 30);
    // Only the first reminder varies; the empty due time and pause make nextLine use it.
    const auto line = [&](Date firstAt) {
        return ReminderCountdown::nextLine(std::nullopt, now, true, std::nullopt, false, firstAt, berlin,
                                           twelveHourIn(berlin), QLocale(QLocale::English));
    };
    // Dividing the elapsed 24 hours by a day would give one day and the wrong word, Tomorrow.
    // Counting dates gives two, so the weekday is expected.
    EXPECT_EQ(line(localTime(berlin, 2026, 3, 30, 0, 30)), QStringLiteral("Monday at 12:30 AM"));
    // Only 22.5 real hours ahead because of the skipped hour, yet on the next date, so it must
    // read Tomorrow.
    EXPECT_EQ(line(localTime(berlin, 2026, 3, 29, 23, 0)), QStringLiteral("Tomorrow at 11:00 PM"));
}

TEST(ReminderCountdown, WeekdayNameFollowsTheGivenLocale) {
    const Date now = localTime(berlin, 2026, 6, 17, 10, 0);
    const auto friday = localTime(berlin, 2026, 6, 19, 9, 0);
    // Ignores its argument and returns fixed text, so the weekday is the only part of the line
    // that the locale can change.
    const auto time = [](Date) { return QStringLiteral("09:00"); };
    // Only the weekday is translated; the word "at" stays English under the German locale.
    EXPECT_EQ(ReminderCountdown::nextLine(std::nullopt, now, true, std::nullopt, false, friday, berlin, time,
                                          QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("Freitag at 09:00"));
}

}  // namespace
