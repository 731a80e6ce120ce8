#pragma once

#include "Platform/Date.h"
#include "Reminders/ReminderKind.h"

#include <QString>
#include <map>
#include <optional>

namespace whiskerly {

// Which break to suggest right now, ahead of its reminder.
namespace SuggestionPicker {

// How far ahead a suggestion looks, in seconds.
inline constexpr double window = 900;

// The kind due soonest within the look-ahead (and within half its interval, when one is
// given); ties go to the kind first in kind order. Nothing while paused or off hours.
// `dueTimes` are the scheduler's due times per enabled kind; `intervals` in seconds.
std::optional<ReminderKind> pick(const std::map<ReminderKind, Date>& dueTimes, bool paused, bool working, Date now,
                                 const std::map<ReminderKind, double>& intervals);

// "Stand Now", "Stretch Now", "Drink Now".
QString buttonTitle(ReminderKind kind);

}  // namespace SuggestionPicker

}  // namespace whiskerly
