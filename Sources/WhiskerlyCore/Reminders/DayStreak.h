#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Platform/Json.h"

#include <QJsonObject>
#include <expected>
#include <optional>

namespace whiskerly {

// A run of consecutive calendar days on which something was done. Days off in the work
// schedule never break a run.
struct DayStreak {
    qint64 current = 0;
    qint64 best = 0;
    // Midnight of the last day counted.
    std::optional<Date> lastDay;
    // The largest milestone already cheered in the current run.
    qint64 celebrated = 0;

    // Whether the day of `date` is already counted.
    bool countsToday(Date date, const Calendar& calendar) const {
        return lastDay && calendar.isSameDay(*lastDay, date);
    }

    QJsonObject toJson() const;
    // Lenient key by key; fails only when the value is not an object. Nothing is clamped.
    static std::expected<DayStreak, JsonError> fromJson(const QJsonValue& value);

    bool operator==(const DayStreak&) const = default;
};

}  // namespace whiskerly
