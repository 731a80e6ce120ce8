#pragma once

#include "Reminders/ReminderKind.h"

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// The kind a request to log a break names, by its raw value.
enum class BreakKind { stand, stretch, water };

namespace BreakKinds {
inline constexpr std::array<BreakKind, 3> allCases{BreakKind::stand, BreakKind::stretch, BreakKind::water};
}

// "stand", "stretch", "water".
QString toString(BreakKind kind);
// Exact raw values only: "Water", " water" and "" name no kind.
std::optional<BreakKind> breakKindFromString(const QString& text);
// "Stand", "Stretch", "Water".
QString displayTitle(BreakKind kind);
ReminderKind reminderKind(BreakKind kind);

}  // namespace whiskerly
