#pragma once

#include "Platform/Date.h"
#include "Platform/Json.h"
#include "Reminders/ReminderKind.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <array>
#include <expected>
#include <optional>

namespace whiskerly {

// What happened to one showing of a reminder.
enum class ReminderAction { presented, snoozed, completed, skipped, missed, interrupted };

namespace ReminderActions {
inline constexpr std::array<ReminderAction, 6> allCases{ReminderAction::presented, ReminderAction::snoozed,
                                                        ReminderAction::completed, ReminderAction::skipped,
                                                        ReminderAction::missed,    ReminderAction::interrupted};
}

QString toString(ReminderAction action);
// Exact, case-sensitive match of the stored text; nothing for any other text.
std::optional<ReminderAction> reminderActionFromString(const QString& text);
// The actions that end an occurrence: completed, skipped, missed, interrupted.
bool isResolution(ReminderAction action);

// Where an answer came from; `system` when the application itself produced the record.
enum class ReminderEventSource { bubble, menu, system, notification };

namespace ReminderEventSources {
inline constexpr std::array<ReminderEventSource, 4> allCases{ReminderEventSource::bubble, ReminderEventSource::menu,
                                                             ReminderEventSource::system,
                                                             ReminderEventSource::notification};
}

QString toString(ReminderEventSource source);
std::optional<ReminderEventSource> reminderEventSourceFromString(const QString& text);

template <>
inline std::optional<ReminderAction> Json::decode<ReminderAction>(const QJsonValue& value) {
    return Json::decodeEnum<ReminderAction>(value, reminderActionFromString);
}
template <>
inline std::optional<ReminderEventSource> Json::decode<ReminderEventSource>(const QJsonValue& value) {
    return Json::decodeEnum<ReminderEventSource>(value, reminderEventSourceFromString);
}

// One record of the reminder history. Every record of one showing carries the showing's
// occurrence id; a snoozed reminder keeps it when it comes back.
struct ReminderEvent {
    QUuid eventID;
    QUuid occurrenceID;
    ReminderKind kind = ReminderKind::stand;
    Date timestampUTC;
    ReminderAction action = ReminderAction::presented;
    ReminderEventSource source = ReminderEventSource::system;

    QJsonObject toJson() const;
    // Appends the compact JSON text of the record, keys in the order of the fields.
    void appendJson(QByteArray& out) const;
    // Every key is required and must hold a known value; other keys are ignored.
    static std::expected<ReminderEvent, JsonError> fromJson(const QJsonValue& value);

    bool operator==(const ReminderEvent&) const = default;
};

}  // namespace whiskerly
