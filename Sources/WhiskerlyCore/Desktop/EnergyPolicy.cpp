/*
 * Turns one snapshot of signals and the user's switches into a decision, returning at the first
 * cause that matches. The `still` rules stand before the `saver` ones, so a milder saving cannot
 * mask a stronger one.
 */
#include "Desktop/EnergyPolicy.h"

namespace whiskerly::EnergyPolicy {

EnergyDecision decide(const EnergySignals& input, const EnergySettings& settings) {
    using Mode = EnergyDecision::Mode;
    if (input.screenLocked) return {Mode::still, EnergyCause::screenLocked()};
    if (input.displaysAsleep) return {Mode::still, EnergyCause::displaysAsleep()};
    if (input.away && settings.napWhenAway) return {Mode::still, EnergyCause::away()};
    if (input.thermalHot) return {Mode::saver, EnergyCause::hot()};
    // At 20 percent on battery the charge is the cause; at 21, or with no charge read, Low Power
    // Mode is still checked.
    if (settings.saveOnLowBattery) {
        // A charging battery never counts as low, whatever its charge.
        if (input.onBattery && input.batteryPercent && *input.batteryPercent <= lowBatteryPercent)
            return {Mode::saver, EnergyCause::lowBattery(*input.batteryPercent)};
        if (input.lowPowerMode) return {Mode::saver, EnergyCause::lowPowerMode()};
    }
    if (input.busy && settings.calmWhenBusy) return {Mode::saver, EnergyCause::busy()};
    return {Mode::full, std::nullopt};
}

}  // namespace whiskerly::EnergyPolicy
