#include "Reminders/IdleMonitor.h"

namespace whiskerly {

// Compares each sample with the remembered state, so a crossing is reported once: with a threshold
// of 5 minutes, 300 seconds begins the absence and 299 ends it.
std::optional<IdleChange> IdleMonitor::update(std::optional<double> secondsSinceLastInput, qint64 thresholdMinutes) {
    if (!secondsSinceLastInput) return std::nullopt;
    const double threshold = double(thresholdMinutes) * 60.0;
    if (!isIdle_ && *secondsSinceLastInput >= threshold) {
        isIdle_ = true;
        return IdleChange::idleBegan;
    }
    if (isIdle_ && *secondsSinceLastInput < threshold) {
        isIdle_ = false;
        return IdleChange::idleEnded;
    }
    return std::nullopt;
}

}  // namespace whiskerly
