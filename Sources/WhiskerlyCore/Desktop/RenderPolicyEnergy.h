#pragma once

#include "CatPacks/CatState.h"
#include "CatPacks/RenderPolicy.h"
#include "Desktop/EnergyMode.h"

namespace whiskerly {

// The energy share of the drawing rate; the clip and motion rules live with the cat packs.
namespace RenderPolicy {

// The most frames per second while energy is saved.
inline constexpr int saverFramesPerSecond = 4;

// The clip and motion rate, then at most 4 when the mode is not full.
int framesPerSecond(double clipFPS, bool motionActive, EnergyMode energy);
// The mode the rate is capped by in a pose: walking, jumping and landing always run at their
// clip's rate, so that the travel does not stutter.
EnergyMode energyForFrameRate(EnergyMode energy, CatState pose);

}  // namespace RenderPolicy
}  // namespace whiskerly
