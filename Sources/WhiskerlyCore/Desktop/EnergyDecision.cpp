#include "Desktop/EnergyDecision.h"

namespace whiskerly {

std::optional<QString> EnergyDecision::reason() const {
    if (!cause) return std::nullopt;
    return reasonText(*cause);
}

std::optional<QString> EnergyDecision::panelLine() const {
    if (!cause) return std::nullopt;
    return whiskerly::panelLine(*cause);
}

QString toString(EnergyDecision::Mode mode) {
    switch (mode) {
    case EnergyDecision::Mode::full: return QStringLiteral("full");
    case EnergyDecision::Mode::saver: return QStringLiteral("saver");
    case EnergyDecision::Mode::still: return QStringLiteral("still");
    }
    return {};
}

std::optional<EnergyDecision::Mode> energyDecisionModeFromString(const QString& text) {
    for (auto mode : EnergyDecision::allModes)
        if (toString(mode) == text) return mode;
    return std::nullopt;
}

}  // namespace whiskerly
