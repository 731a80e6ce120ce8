#pragma once

namespace whiskerly {

struct AppPreferences;

// The user's three energy switches.
struct EnergySettings {
    bool saveOnLowBattery = true;
    bool napWhenAway = true;
    bool calmWhenBusy = false;

    static EnergySettings fromPreferences(const AppPreferences& preferences);

    bool operator==(const EnergySettings&) const = default;
};

}  // namespace whiskerly
