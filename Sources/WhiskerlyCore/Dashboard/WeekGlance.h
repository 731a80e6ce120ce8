#pragma once

#include "Platform/Date.h"
#include "Reminders/ReminderKind.h"

#include <compare>
#include <optional>
#include <variant>
#include <vector>

namespace whiskerly {

// One calendar week crossed with the tracked habits.
struct WeekGlance {
    // A kind of break, or focus sessions. Ordered, so it can key a table.
    struct Habit {
        struct Focus {
            auto operator<=>(const Focus&) const = default;
        };
        std::variant<ReminderKind, Focus> value;

        static Habit reminder(ReminderKind kind) { return {kind}; }
        static Habit focus() { return {Focus{}}; }
        std::optional<ReminderKind> reminderKind() const {
            if (const auto* kind = std::get_if<ReminderKind>(&value)) return *kind;
            return std::nullopt;
        }
        bool isFocus() const { return std::holds_alternative<Focus>(value); }

        auto operator<=>(const Habit&) const = default;
        bool operator==(const Habit&) const = default;
    };

    // A day's mark for one habit.
    enum class Mark { met, some, none, rest };

    struct Row {
        Habit habit;
        int done = 0;  // this week
        int goal = 0;  // the week's goal
        int dailyGoal = 1;
        std::vector<Mark> marks;     // one per day
        std::vector<int> dayCounts;  // one per day
        int goalSoFar = 0;           // the part of the week's goal due by now

        bool operator==(const Row&) const = default;
    };

    std::vector<Date> days;  // the start of each day of the week, in order
    std::optional<int> todayIndex;
    std::vector<Row> rows;  // reminder rows first, then the focus row

    bool operator==(const WeekGlance&) const = default;
};

}  // namespace whiskerly
