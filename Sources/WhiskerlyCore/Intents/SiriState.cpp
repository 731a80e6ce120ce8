/*
 * Turns seconds left into whole minutes, rounding up and counting negatives as 0.
 */
#include "Intents/SiriState.h"

#include <algorithm>
#include <cmath>

namespace whiskerly {

qint64 SiriState::minutesLeft(double remainingSeconds) {
    return qint64(std::ceil(std::max(0.0, remainingSeconds) / 60.0));
}

}  // namespace whiskerly
