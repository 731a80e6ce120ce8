/*
 * Checks the texts and buttons that present a focus: the countdown, the controls for each phase,
 * the line that says when it ends, and the count of done against goal. The functions work only
 * from what they are given, including the current time and the time format, so the expected
 * strings can be fixed.
 */
#include "Focus/FocusDisplay.h"
#include "Focus/GoalCount.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using Control = FocusDisplay::Control;

namespace {

TEST(FocusDisplay, ClockTextRoundsUpAndDoesNotCapMinutes) {
    // Part seconds round up before the split into minutes, so 1499.2 shows as 25:00 and 59.5
    // carries over to 01:00. The display reaches 00:00 only when no time is left, and time below
    // zero stays there.
    const std::pair<double, const char*> cases[] = {
        {0, "00:00"},     {-3, "00:00"},    {0.01, "00:01"},   {59.5, "01:00"},  {61, "01:01"},
        {1499.2, "25:00"}, {1500, "25:00"}, {5400, "90:00"},   {5999, "99:59"},  {6000, "100:00"},
    };
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(FocusDisplay::clockText(seconds), QString::fromLatin1(text));
    }
    // NaN has no defined conversion to an integer, so it needs a result of its own.
    EXPECT_EQ(FocusDisplay::clockText(std::nan("")), QStringLiteral("00:00"));
}

TEST(FocusDisplay, ControlsPerPhase) {
    EXPECT_EQ(FocusDisplay::controls(FocusPhase::idle, false), std::vector<Control>{Control::startFocus});
    // Paused makes no difference when nothing is running.
    EXPECT_EQ(FocusDisplay::controls(FocusPhase::idle, true), std::vector<Control>{Control::startFocus});
    EXPECT_EQ(FocusDisplay::controls(FocusPhase::focus, false), (std::vector<Control>{Control::pause, Control::stop}));
    EXPECT_EQ(FocusDisplay::controls(FocusPhase::focus, true), (std::vector<Control>{Control::resume, Control::stop}));
    // A break can be skipped but not paused.
    EXPECT_EQ(FocusDisplay::controls(FocusPhase::shortBreak, false),
              (std::vector<Control>{Control::skipBreak, Control::stop}));
    EXPECT_EQ(FocusDisplay::controls(FocusPhase::longBreak, false),
              (std::vector<Control>{Control::skipBreak, Control::stop}));
    EXPECT_EQ(FocusDisplay::controls(FocusPhase::ready, false),
              (std::vector<Control>{Control::startFocus, Control::stop}));
}

TEST(FocusDisplay, FinishLinePerPhase) {
    const auto calendar = whiskerly::testing::calendarIn("Europe/Berlin");
    const Date now = whiskerly::testing::localTime(calendar, 2025, 3, 30, 14, 0);
    // Passed in as the formatter, so the result does not depend on the system's locale.
    const auto hhmm = [&](Date d) {
        const auto c = calendar.components(d);
        return QStringLiteral("%1:%2").arg(c.hour, 2, 10, QLatin1Char('0')).arg(c.minute, 2, 10, QLatin1Char('0'));
    };
    // Before a start the end is now plus the focus length in minutes, and the remaining time of 0
    // is not used. A running phase does the reverse: 600 seconds left give 14:10, whatever the
    // focus length.
    EXPECT_EQ(FocusDisplay::finishLine(FocusPhase::ready, false, 0, 25, now, hhmm),
              QStringLiteral("Done at 14:25 if you start now"));
    EXPECT_EQ(FocusDisplay::finishLine(FocusPhase::idle, false, 0, 50, now, hhmm),
              QStringLiteral("Done at 14:50 if you start now"));
    EXPECT_EQ(FocusDisplay::finishLine(FocusPhase::focus, false, 600, 25, now, hhmm), QStringLiteral("Ends at 14:10"));
    EXPECT_EQ(FocusDisplay::finishLine(FocusPhase::shortBreak, false, 300, 25, now, hhmm),
              QStringLiteral("Break ends at 14:05"));
    EXPECT_EQ(FocusDisplay::finishLine(FocusPhase::longBreak, false, 900, 25, now, hhmm),
              QStringLiteral("Break ends at 14:15"));
    for (auto phase : FocusPhases::allCases) {
        SCOPED_TRACE(toString(phase).toStdString());
        // While paused the end keeps moving, so no phase may name a time.
        EXPECT_EQ(FocusDisplay::finishLine(phase, true, 600, 25, now, hhmm), std::nullopt);
    }
}

TEST(GoalCount, DoneOfGoal) {
    struct Case {
        int done, goal;
        const char* text;
    };
    // A goal of 0 or less shows only the number done. The check mark appears from the goal
    // onwards, and the count is not cut down to it, so 5 of 4 stays visible.
    const Case cases[] = {{0, 0, "0"}, {3, 0, "3"}, {3, -1, "3"}, {3, 4, "3 of 4"},
                          {4, 4, "4 of 4 \u2713"}, {5, 4, "5 of 4 \u2713"}, {-1, 2, "-1 of 2"}, {0, 1, "0 of 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The check mark is outside Latin-1, so these texts have to be decoded as UTF-8.
        EXPECT_EQ(GoalCount::text(c.done, c.goal), QString::fromUtf8(c.text));
    }
}

}  // namespace
