/*
 * Converts a break kind to its raw text and back, to a title and to a reminder kind. Parsing
 * compares against toString, so the raw texts are defined in one place.
 */
#include "Intents/BreakKind.h"

namespace whiskerly {

QString toString(BreakKind kind) {
    switch (kind) {
    case BreakKind::stand: return QStringLiteral("stand");
    case BreakKind::stretch: return QStringLiteral("stretch");
    case BreakKind::water: return QStringLiteral("water");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

std::optional<BreakKind> breakKindFromString(const QString& text) {
    // A new kind must also be added to allCases, or its text will not parse.
    for (const BreakKind kind : BreakKinds::allCases)
        if (text == toString(kind)) return kind;
    return std::nullopt;
}

QString displayTitle(BreakKind kind) {
    switch (kind) {
    case BreakKind::stand: return QStringLiteral("Stand");
    case BreakKind::stretch: return QStringLiteral("Stretch");
    case BreakKind::water: return QStringLiteral("Water");
    }
    return {};
}

ReminderKind reminderKind(BreakKind kind) {
    switch (kind) {
    case BreakKind::stand: return ReminderKind::stand;
    case BreakKind::stretch: return ReminderKind::stretch;
    case BreakKind::water: return ReminderKind::water;
    }
    return ReminderKind::stand;
}

}  // namespace whiskerly
