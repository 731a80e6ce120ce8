#pragma once

#include "Platform/Json.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace whiskerly {

// The three kinds of break. This order is used wherever kinds are listed, iterated or break ties.
enum class ReminderKind { stand, stretch, water };

namespace ReminderKinds {
inline constexpr std::array<ReminderKind, 3> allCases{ReminderKind::stand, ReminderKind::stretch,
                                                      ReminderKind::water};
}

// The stored name ("stand", "stretch", "water").
QString toString(ReminderKind kind);
// Exact, case-sensitive match of the stored name; nothing for any other text.
std::optional<ReminderKind> reminderKindFromString(const QString& text);

QString displayName(ReminderKind kind);
// The plain reminder sentence, used when no cat line is available.
QString promptText(ReminderKind kind);
qint64 defaultIntervalMinutes(ReminderKind kind);

// Stored in JSON as its name; any other value does not decode.
inline QJsonValue toJson(ReminderKind kind) { return toString(kind); }
template <>
inline std::optional<ReminderKind> Json::decode<ReminderKind>(const QJsonValue& value) {
    return Json::decodeEnum<ReminderKind>(value, reminderKindFromString);
}

}  // namespace whiskerly
