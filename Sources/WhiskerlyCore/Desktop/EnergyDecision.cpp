/*
 * Passes the winning cause, if any, to the wording functions.
 */
#include "Desktop/EnergyDecision.h"

namespace whiskerly {

std::optional<QString> EnergyDecision::reason() const {
    if (!cause) return std::nullopt;
    return reasonText(*cause);
}

std::optional<QString> EnergyDecision::panelLine() const {
    if (!cause) return std::nullopt;
    // Qualified because the member of the same name hides the free function.
    return whiskerly::panelLine(*cause);
}

}  // namespace whiskerly
