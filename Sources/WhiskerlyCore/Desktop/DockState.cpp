/*
 * Classifies the Dock by its shape and its top edge.
 */
#include "Desktop/DockState.h"

namespace whiskerly::DockStates {

DockState of(const std::optional<DockGeometry>& dock, double screenHeight) {
    // The negated comparison also sends NaN sizes to unknown.
    if (!dock || !(dock->height < dock->width)) return DockState::unknown;
    return dock->y >= screenHeight - hiddenTolerance ? DockState::hidden : DockState::showing;
}

}  // namespace whiskerly::DockStates
