#pragma once

namespace whiskerly {

// When the cat saves energy.
namespace EnergyPolicy {

// Seconds an away nap's sleep lasts before the cat's drawing is frozen.
inline constexpr double freezeAfterSleep = 10;

}  // namespace EnergyPolicy
}  // namespace whiskerly
