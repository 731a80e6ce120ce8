#pragma once

#include "Reminders/DayStreak.h"
#include "Reminders/ReminderKind.h"

#include <QJsonObject>
#include <expected>
#include <optional>

namespace whiskerly {

// The break streak and best day of one kind.
struct HealthyKindRecord {
    DayStreak streak;
    qint64 bestDay = 0;
    // Midnight of the day a new best day of this kind was last cheered.
    std::optional<Date> bestDayCheeredOn;

    QJsonObject toJson() const;
    static std::expected<HealthyKindRecord, JsonError> fromJson(const QJsonValue& value);

    bool operator==(const HealthyKindRecord&) const = default;
};

// The healthy-break streaks kept inside the settings record. While `started` is false the
// other fields are not trusted: the owner rebuilds the record from the history first.
struct HealthyRecord {
    HealthyKindRecord stand;
    HealthyKindRecord stretch;
    HealthyKindRecord water;
    // Days on which every enabled kind was completed.
    DayStreak all;
    bool started = false;

    const HealthyKindRecord& operator[](ReminderKind kind) const;
    HealthyKindRecord& operator[](ReminderKind kind);

    QJsonObject toJson() const;
    // Lenient key by key; fails only when the value is not an object. Nothing is clamped.
    static std::expected<HealthyRecord, JsonError> fromJson(const QJsonValue& value);

    bool operator==(const HealthyRecord&) const = default;
};

}  // namespace whiskerly
