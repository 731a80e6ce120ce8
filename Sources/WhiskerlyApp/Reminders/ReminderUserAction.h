#pragma once

#include <QString>
#include <optional>

namespace whiskerly {

// The user's answer to a reminder, from a bubble, a notification or the status menu.
enum class ReminderUserAction { done, snooze, skip };

// The action identifiers of a reminder notification: "done", "snooze", "skip".
inline QString actionIdentifier(ReminderUserAction action) {
    switch (action) {
    case ReminderUserAction::done: return QStringLiteral("done");
    case ReminderUserAction::snooze: return QStringLiteral("snooze");
    case ReminderUserAction::skip: return QStringLiteral("skip");
    }
    return {};
}

inline std::optional<ReminderUserAction> reminderUserActionFromIdentifier(const QString& identifier) {
    if (identifier == QLatin1String("done")) return ReminderUserAction::done;
    if (identifier == QLatin1String("snooze")) return ReminderUserAction::snooze;
    if (identifier == QLatin1String("skip")) return ReminderUserAction::skip;
    return std::nullopt;
}

}  // namespace whiskerly
