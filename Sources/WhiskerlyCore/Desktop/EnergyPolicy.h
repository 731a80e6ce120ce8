#pragma once

#include "Desktop/EnergyDecision.h"
#include "Desktop/EnergySettings.h"
#include "Desktop/EnergySignals.h"

namespace whiskerly {

// When the cat saves energy. Stateless; the caller keeps the last decision to see changes.
namespace EnergyPolicy {

// At or below this charge on battery the cat saves energy (when the user allows it).
inline constexpr int lowBatteryPercent = 20;
// The cat's frame rate in saver mode, except while it walks, jumps or lands.
inline constexpr int saverFramesPerSecond = 4;
// Seconds an away nap's sleep lasts before the cat's drawing is frozen.
inline constexpr double freezeAfterSleep = 10;

// The first matching rule wins: locked screen, sleeping displays, away (when napping is
// allowed), heat, low battery or Low Power Mode (when saving is on), busy (when calming is on).
EnergyDecision decide(const EnergySignals& input, const EnergySettings& settings);

}  // namespace EnergyPolicy
}  // namespace whiskerly
