/*
 * Maps energy modes to raw text and back, with toString as the one source of the spelling.
 */
#include "Desktop/EnergyMode.h"

namespace whiskerly {

QString toString(EnergyMode mode) {
    switch (mode) {
    case EnergyMode::full: return QStringLiteral("full");
    case EnergyMode::saver: return QStringLiteral("saver");
    case EnergyMode::still: return QStringLiteral("still");
    }
    return {};
}

std::optional<EnergyMode> energyModeFromString(const QString& text) {
    // The match is exact and case-sensitive, so "Saver" gives none.
    for (auto mode : EnergyModes::allCases)
        if (toString(mode) == text) return mode;
    return std::nullopt;
}

}  // namespace whiskerly
