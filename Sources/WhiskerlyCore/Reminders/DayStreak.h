#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Platform/Json.h"
#include "Reminders/WorkSchedule.h"

#include <QJsonObject>
#include <expected>
#include <optional>

namespace whiskerly {

// A run of consecutive calendar days on which something was done. Days off in the work
// schedule never break a run; the day rule and the milestones are every streak's (StreakDays).
struct DayStreak {
    struct Counted;

    qint64 current = 0;
    qint64 best = 0;
    // Midnight of the last day counted.
    std::optional<Date> lastDay;
    // The largest milestone already cheered in the current run.
    qint64 celebrated = 0;

    // The streak with the day of `date` counted (once per day), and the milestone this count
    // reached, if any. A milestone is cheered only on the day the run reaches it.
    Counted counted(Date date, const WorkSchedule& schedule, const Calendar& calendar) const;
    // The streak with the day of `date` taken back, when it was the last day counted; the run
    // then ends on the latest working day of the week before.
    DayStreak uncounted(Date date, const WorkSchedule& schedule, const Calendar& calendar) const;
    // The run length to show on the day of `date`: 0 once a working day was missed.
    qint64 shown(Date date, const WorkSchedule& schedule, const Calendar& calendar) const;

    // Whether the day of `date` is already counted.
    bool countsToday(Date date, const Calendar& calendar) const {
        return lastDay && calendar.isSameDay(*lastDay, date);
    }

    QJsonObject toJson() const;
    // Lenient key by key; fails only when the value is not an object. Nothing is clamped.
    static std::expected<DayStreak, JsonError> fromJson(const QJsonValue& value);

    bool operator==(const DayStreak&) const = default;
};

struct DayStreak::Counted {
    DayStreak streak;
    std::optional<qint64> milestone;

    bool operator==(const Counted&) const = default;
};

}  // namespace whiskerly
