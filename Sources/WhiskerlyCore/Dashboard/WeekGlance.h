#pragma once

#include "Dashboard/LastWeekSummary.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/ReminderKind.h"
#include "Reminders/WorkSchedule.h"

#include <compare>
#include <map>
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

    // One habit to track and how often a day asks for it.
    struct Goal {
        Habit habit;
        int dailyGoal = 1;

        bool operator==(const Goal&) const = default;
    };
    // The moments each habit was done, each completion once.
    using Done = std::map<Habit, std::vector<Date>>;

    std::vector<Date> days;  // the start of each day of the week, in order
    std::optional<int> todayIndex;
    std::vector<Row> rows;  // reminder rows first, then the focus row

    // The calendar week of `now` (from the calendar's first weekday), one row per goal in the
    // given order. A counted day is a working day of `schedule` that is not before `firstDay`;
    // today counts towards `goalSoFar` from noon.
    static WeekGlance build(Date now, const Calendar& calendar, const WorkSchedule& schedule,
                            const std::vector<Goal>& goals, const Done& done, std::optional<Date> firstDay);

    // The week's totals: breaks of every kind, and the first focus row's sessions; the week starts
    // on the first of `days` (a glance without days gives the reference date).
    LastWeekSummary summary() const;

    bool operator==(const WeekGlance&) const = default;
};

}  // namespace whiskerly
