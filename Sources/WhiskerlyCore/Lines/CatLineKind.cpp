/*
 * Turns a kind into a short label, trying the reminder first because its label needs the inner
 * kind.
 */
#include "Lines/CatLineKind.h"

namespace whiskerly {

QString toString(const CatLineKind& kind) {
    if (const auto reminder = kind.reminderKind()) return QStringLiteral("reminder.") + toString(*reminder);
    return kind.isPet() ? QStringLiteral("pet") : QStringLiteral("wrapUp");
}

}  // namespace whiskerly
