#pragma once

#include "Platform/Date.h"
#include "Reminders/ReminderKind.h"

#include <QString>
#include <array>
#include <map>
#include <optional>
#include <set>

namespace whiskerly {

// Which kind of healthy break to pair with a focus break, and the words of the break bubble.
// Texts may hold "{, pal}", which the cat's line voice fills or drops.
namespace HealthyBreak {

// Tried in this order when no enabled kind has a due time.
inline constexpr std::array<ReminderKind, 3> fallbackOrder{ReminderKind::stretch, ReminderKind::water,
                                                           ReminderKind::stand};

// The enabled kind due first (ties go to stand, stretch, water in that order); without due
// times the first enabled kind of the fallback order; none when no kind is enabled.
std::optional<ReminderKind> pick(const std::map<ReminderKind, Date>& dueTimes, const std::set<ReminderKind>& enabled);

QString action(ReminderKind kind);
QString bubbleText(bool isLong, std::optional<ReminderKind> kind);

}  // namespace HealthyBreak
}  // namespace whiskerly
