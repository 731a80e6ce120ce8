#pragma once

#include "Platform/Date.h"

#include <optional>

namespace whiskerly {

// Keeps pet lines from crowding the screen.
namespace PetLinePolicy {

inline constexpr double minimumInterval = 20;  // seconds

// Never while the cat is hidden or a reminder bubble shows; otherwise when there was no pet
// line yet or at least `minimumInterval` has passed since it.
bool shouldSpeak(Date now, std::optional<Date> lastSpokeAt, bool reminderShowing, bool catVisible);

}  // namespace PetLinePolicy

}  // namespace whiskerly
