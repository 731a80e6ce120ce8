/*
 * Checks what can be read from a finished status without any schedule: its stage, its one-line
 * text, and separately whether a moment counts as daytime in a given calendar. Each test walks a
 * table of cases whose rule or time goes into SCOPED_TRACE, so a failure names the row that broke.
 */
#include "TestSupport.h"
#include "WorkdayStatus.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using Stage = WorkdayStatus::Status::Stage;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

WorkdayStatus::Status status(bool working, const char* title, const char* detail,
                             std::optional<double> progress = std::nullopt) {
    // Text goes through fromUtf8, so a title or detail outside ASCII would survive too.
    return {working, QString::fromUtf8(title), QString::fromUtf8(detail), progress};
}

TEST(WorkdayStatus, StageFollowsProgress) {
    struct Case {
        const char* rule;
        WorkdayStatus::Status status;
        Stage stage;
    };
    // The rows sit on and just beside the two limits, so turning a strict comparison into an
    // inclusive one, or the reverse, fails a row.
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
    // The "Off hours" row with "5m left" shows that the suffix follows the working flag and not
    // the wording of the detail.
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
    const Case cases[] = {{5, 59, false}, {6, 0, true}, {12, 0, true}, {17, 59, true}, {18, 0, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hour << ":" << c.minute);
        // The same calendar builds the moment and reads it back. Reading 6:00 in Tokyo with a
        // Berlin calendar would see the previous evening at 23:00 and give the wrong answer.
        EXPECT_EQ(WorkdayStatus::isDaytime(localTime(tokyo, 2026, 6, 15, c.hour, c.minute), tokyo), c.daytime);
    }
}

}  // namespace
