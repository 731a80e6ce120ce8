/*
 * Adds the energy mode to the drawing rate: one function caps the rate, the other lifts the cap
 * for poses that travel.
 */
#include "Desktop/RenderPolicyEnergy.h"

#include <algorithm>

namespace whiskerly::RenderPolicy {

int framesPerSecond(double clipFPS, bool motionActive, EnergyMode energy) {
    const int fps = framesPerSecond(clipFPS, motionActive);
    // The cap only lowers: 12 becomes 4, while 2 stays 2.
    return energy == EnergyMode::full ? fps : std::min(fps, saverFramesPerSecond);
}

EnergyMode energyForFrameRate(EnergyMode energy, CatState pose) {
    switch (pose) {
    case CatState::walk:
    case CatState::jump:
    case CatState::land: return EnergyMode::full;
    default: return energy;
    }
}

}  // namespace whiskerly::RenderPolicy
