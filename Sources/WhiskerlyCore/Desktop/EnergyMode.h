#pragma once

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// How much the cat may move and draw. Anything but `full` caps the frame rate.
enum class EnergyMode { full, saver, still };

namespace EnergyModes {
inline constexpr std::array<EnergyMode, 3> allCases{EnergyMode::full, EnergyMode::saver, EnergyMode::still};
}

QString toString(EnergyMode mode);  // the raw value, e.g. "saver"
std::optional<EnergyMode> energyModeFromString(const QString& text);

}  // namespace whiskerly
