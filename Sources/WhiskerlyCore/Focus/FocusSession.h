#pragma once

#include "Platform/Date.h"
#include "Platform/Json.h"

#include <QJsonObject>
#include <QUuid>
#include <expected>

namespace whiskerly {

// One finished focus run: the record of the focus history file. `end` is the scheduled end
// of a focus that ran out, or the moment it was stopped; `end - start` is at least
// `focusedSeconds`, the difference being the time spent paused.
struct FocusSession {
    QUuid id;
    Date start;
    Date end;
    int plannedMinutes = 0;
    double focusedSeconds = 0;
    bool completed = false;

    // The six keys in field order; the id upper-case, dates as seconds since 2001.
    QJsonObject toJson() const;
    // All six keys are required with values of the right type.
    static std::expected<FocusSession, JsonError> fromJson(const QJsonObject& object);

    bool operator==(const FocusSession&) const = default;
};

}  // namespace whiskerly
