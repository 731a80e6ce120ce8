#pragma once

#include <QString>
#include <optional>
#include <variant>

namespace whiskerly {

// Why the desktop cat saves energy. Only a low battery carries a value, its charge in percent.
struct EnergyCause {
    struct LowBattery {
        int percent = 0;
        bool operator==(const LowBattery&) const = default;
    };
    struct ScreenLocked {
        bool operator==(const ScreenLocked&) const = default;
    };
    struct DisplaysAsleep {
        bool operator==(const DisplaysAsleep&) const = default;
    };
    struct Away {
        bool operator==(const Away&) const = default;
    };
    struct Hot {
        bool operator==(const Hot&) const = default;
    };
    struct LowPowerMode {
        bool operator==(const LowPowerMode&) const = default;
    };
    struct Busy {
        bool operator==(const Busy&) const = default;
    };

    using Value = std::variant<LowBattery, ScreenLocked, DisplaysAsleep, Away, Hot, LowPowerMode, Busy>;
    Value value = Busy{};

    static EnergyCause lowBattery(int percent) { return {LowBattery{percent}}; }
    static EnergyCause screenLocked() { return {ScreenLocked{}}; }
    static EnergyCause displaysAsleep() { return {DisplaysAsleep{}}; }
    static EnergyCause away() { return {Away{}}; }
    static EnergyCause hot() { return {Hot{}}; }
    static EnergyCause lowPowerMode() { return {LowPowerMode{}}; }
    static EnergyCause busy() { return {Busy{}}; }

    bool operator==(const EnergyCause&) const = default;
};

// The reason as the logs and the status panel word it ("Low battery (15%)").
QString reasonText(const EnergyCause& cause);
// The status panel's short line; none for the locked screen and sleeping displays.
std::optional<QString> panelLine(const EnergyCause& cause);

}  // namespace whiskerly
