#pragma once

#include "Desktop/EnergyDecision.h"

#include <QString>
#include <optional>

namespace whiskerly {

// The tray panel's energy footer: the line and the cause whose symbol goes with it. The line
// depends on the cause alone; a locked screen or sleeping displays have a cause but no line.
struct StatusEnergy {
    std::optional<QString> line;
    std::optional<EnergyCause> cause;

    static StatusEnergy from(const EnergyDecision& decision);
    // The symbol drawn before the line.
    static QString symbol(const EnergyCause& cause);

    bool operator==(const StatusEnergy&) const = default;
};

}  // namespace whiskerly
