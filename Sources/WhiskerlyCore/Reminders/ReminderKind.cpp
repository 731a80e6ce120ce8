/*
 * Maps each reminder kind to its stored name, its user-facing texts and its default interval
 * through switches without a default label, so a compiler that warns about unhandled enum values
 * can point out a kind added later.
 */
#include "Reminders/ReminderKind.h"

namespace whiskerly {

QString toString(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("stand");
    case ReminderKind::stretch: return QStringLiteral("stretch");
    case ReminderKind::water: return QStringLiteral("water");
    }
    return {};
}

// Searches the names toString gives, so reading and writing cannot drift apart; a kind left out of
// ReminderKinds::allCases would be written but not read back.
std::optional<ReminderKind> reminderKindFromString(const QString& text) {
    for (auto kind : ReminderKinds::allCases)
        if (toString(kind) == text) return kind;
    return std::nullopt;
}

QString displayName(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("Stand");
    case ReminderKind::stretch: return QStringLiteral("Stretch");
    case ReminderKind::water: return QStringLiteral("Water");
    }
    return {};
}

QString promptText(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("Time to stand up for a moment.");
    case ReminderKind::stretch: return QStringLiteral("Time for a little stretch.");
    case ReminderKind::water: return QStringLiteral("A sip for you, too?");
    }
    return {};
}

qint64 defaultIntervalMinutes(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return 60;
    case ReminderKind::stretch: return 45;
    case ReminderKind::water: return 30;
    }
    return 60;
}

}  // namespace whiskerly
