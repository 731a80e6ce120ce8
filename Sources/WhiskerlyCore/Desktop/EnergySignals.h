#pragma once

#include <optional>

namespace whiskerly {

// One snapshot of what the energy policy weighs, gathered from the power and presence monitors
// and the cat controller's lock and display flags.
struct EnergySignals {
    bool onBattery = false;
    std::optional<int> batteryPercent;  // none when the charge cannot be read or there is no battery
    bool lowPowerMode = false;
    bool thermalHot = false;
    bool busy = false;
    bool away = false;  // input idle past the user's idle threshold
    bool screenLocked = false;
    bool displaysAsleep = false;

    bool operator==(const EnergySignals&) const = default;
};

}  // namespace whiskerly
