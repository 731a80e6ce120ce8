#pragma once

#include "Focus/FocusSession.h"
#include "Platform/Date.h"
#include "Platform/Json.h"
#include "Reminders/ReminderEvent.h"
#include "Reminders/ReminderKind.h"

#include <QJsonObject>
#include <expected>
#include <optional>
#include <vector>

namespace whiskerly {

// Lifetime counts of completed focus sessions and breaks, kept inside the settings record.
// While `started` is false the counters are not trusted and are not increased.
struct LifetimeTotals {
    qint64 focusSessions = 0;
    qint64 stand = 0;
    qint64 stretch = 0;
    qint64 water = 0;
    // The earliest activity found when the record was built.
    std::optional<Date> since;
    bool started = false;

    // Rebuilt from the histories, started: completed sessions and completed breaks by kind,
    // counted from the earliest session or event of any outcome (never later than `now`).
    static LifetimeTotals built(const std::vector<FocusSession>& sessions, const std::vector<ReminderEvent>& events,
                                Date now);

    qint64 operator[](ReminderKind kind) const;
    qint64& operator[](ReminderKind kind);

    QJsonObject toJson() const;
    // Lenient key by key (a negative counter reads as 0); fails only when the value is not an
    // object.
    static std::expected<LifetimeTotals, JsonError> fromJson(const QJsonValue& value);

    bool operator==(const LifetimeTotals&) const = default;
};

}  // namespace whiskerly
