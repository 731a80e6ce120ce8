#pragma once

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// Whether lines can be written on this machine right now.
enum class AILineAvailability {
    available,
    needsNewerMacOS,
    deviceNotEligible,
    appleIntelligenceOff,
    modelNotReady,
    unknown
};

namespace AILineAvailabilities {
inline constexpr std::array<AILineAvailability, 6> allCases{
    AILineAvailability::available,         AILineAvailability::needsNewerMacOS,
    AILineAvailability::deviceNotEligible, AILineAvailability::appleIntelligenceOff,
    AILineAvailability::modelNotReady,     AILineAvailability::unknown};
}

// The case name, as the diagnostics report shows it.
QString toString(AILineAvailability availability);
std::optional<AILineAvailability> aiLineAvailabilityFromString(const QString& text);
bool isAvailable(AILineAvailability availability);
// The explanation beside the setting; nothing when available.
std::optional<QString> settingsCaption(AILineAvailability availability);

}  // namespace whiskerly
