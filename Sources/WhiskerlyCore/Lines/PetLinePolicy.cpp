/*
 * Lets a pet line through only if the screen is free for it, and then only after the interval: 20
 * seconds after the last line passes, 19.9 does not.
 */
#include "Lines/PetLinePolicy.h"

namespace whiskerly {

bool PetLinePolicy::shouldSpeak(Date now, std::optional<Date> lastSpokeAt, bool reminderShowing, bool catVisible) {
    if (!catVisible || reminderShowing) return false;
    return !lastSpokeAt || now - *lastSpokeAt >= minimumInterval;
}

}  // namespace whiskerly
