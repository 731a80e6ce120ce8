/*
 * Picks the energy switches out of the preferences.
 */
#include "Desktop/EnergySettings.h"

#include "Settings/AppPreferences.h"

namespace whiskerly {

EnergySettings EnergySettings::fromPreferences(const AppPreferences& preferences) {
    // Matched by position, so the order must follow the struct's fields.
    return {preferences.saveEnergyOnLowBattery, preferences.napWhenAway, preferences.calmWhenBusy};
}

}  // namespace whiskerly
