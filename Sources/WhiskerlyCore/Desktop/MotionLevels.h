#pragma once

#include "CatPacks/MotionEffects.h"

namespace whiskerly {

namespace MotionLevels {

// Reduced when the system or the app asks for less motion.
constexpr MotionLevel effective(bool systemReduceMotion, bool appReduceMotion) {
    return systemReduceMotion || appReduceMotion ? MotionLevel::reduced : MotionLevel::full;
}
// Reduced also while energy is being saved.
constexpr MotionLevel effective(bool systemReduceMotion, bool appReduceMotion, bool energySaver) {
    return systemReduceMotion || appReduceMotion || energySaver ? MotionLevel::reduced : MotionLevel::full;
}

}  // namespace MotionLevels
}  // namespace whiskerly
