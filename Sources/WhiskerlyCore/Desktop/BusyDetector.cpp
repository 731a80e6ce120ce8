/*
 * Decides the start of busy from a sliding window of samples and its end from a separate run of
 * quiet ones, reporting only the changes.
 */
#include "Desktop/BusyDetector.h"

#include <algorithm>

namespace whiskerly {

std::optional<bool> BusyDetector::update(qint64 keyPresses, qint64 pointerEvents) {
    const bool active = keyPresses >= 1 || pointerEvents >= heavyPointerEvents;
    recent_.push_back(active);
    while (recent_.size() > std::size_t(window)) recent_.pop_front();
    if (isBusy_) {
        if (active) {
            // One active sample discards the whole quiet run, so fourteen quiet samples and an
            // active one start the count over.
            quietRun_ = 0;
            return std::nullopt;
        }
        if (++quietRun_ < quietSamplesToEnd) return std::nullopt;
        reset();
        return false;
    }
    if (std::count(recent_.begin(), recent_.end(), true) < activeNeeded) return std::nullopt;
    isBusy_ = true;
    quietRun_ = 0;
    return true;
}

void BusyDetector::reset() {
    isBusy_ = false;
    recent_.clear();
    quietRun_ = 0;
}

}  // namespace whiskerly
