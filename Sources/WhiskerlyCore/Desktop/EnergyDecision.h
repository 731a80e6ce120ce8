#pragma once

#include "Desktop/EnergyCause.h"
#include "Desktop/EnergyMode.h"

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// How much the cat may move and draw, and the cause that won.
struct EnergyDecision {
    // full: as usual; saver: a capped frame rate and a calm routine; still: nothing drawn.
    using Mode = EnergyMode;
    static constexpr auto allModes = EnergyModes::allCases;

    Mode mode = Mode::full;
    std::optional<EnergyCause> cause;

    // The cause as the log words it; none without a cause.
    std::optional<QString> reason() const;
    // The status panel's line; none without a cause and for a locked screen or sleeping displays.
    std::optional<QString> panelLine() const;

    bool operator==(const EnergyDecision&) const = default;
};

// The mode's raw value is the energy mode's ("full", "saver", "still").
inline std::optional<EnergyDecision::Mode> energyDecisionModeFromString(const QString& text) {
    return energyModeFromString(text);
}

}  // namespace whiskerly
