/*
 * Bridges short gaps in the Dock readings with the last one that succeeded.
 */
#include "Desktop/DockReadingHold.h"

namespace whiskerly {

std::optional<DockGeometry> DockReadingHold::resolve(const std::optional<DockGeometry>& reading, double at) {
    if (reading) {
        lastGood = Reading{at, *reading};
        return reading;
    }
    // The kept time is not renewed here, so repeated failures still run out.
    if (lastGood && at - lastGood->time <= holdLimit) return lastGood->geometry;
    lastGood.reset();
    return std::nullopt;
}

}  // namespace whiskerly
