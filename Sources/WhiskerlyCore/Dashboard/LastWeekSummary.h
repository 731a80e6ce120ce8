#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Platform/Json.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <expected>
#include <optional>

namespace whiskerly {

// The totals of one past calendar week, kept so that the home page can say how last week went.
struct LastWeekSummary {
    Date weekStart;  // the first day of the summarised week
    int breaks = 0;
    int focusSessions = 0;

    // "Last week: 3 breaks and 1 focus session.", or nothing for an empty week.
    std::optional<QString> line() const;
    // Last week's breaks against this week's so far; last week's focus sessions only when it
    // had no breaks. Nothing for an empty week.
    std::optional<QString> line(int thisWeekBreaks) const;

    // Whether last week's summary must be made (again): nothing is stored, or what is stored
    // summarises a week older than last week.
    static bool needsSaving(const std::optional<LastWeekSummary>& stored, Date now, const Calendar& calendar);

    // The three keys; `weekStart` as seconds since 2001.
    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
    // All three keys are required with values of the right type.
    static std::expected<LastWeekSummary, JsonError> fromJson(const QJsonValue& value);
    // Nothing when the bytes are not one such JSON object.
    static std::optional<LastWeekSummary> fromJsonBytes(const QByteArray& bytes);

    bool operator==(const LastWeekSummary&) const = default;
};

}  // namespace whiskerly
