#pragma once

#include <QtGlobal>
#include <optional>

namespace whiskerly {

// The two edges of an absence; the reminder coordinator feeds them to the scheduler as its
// idleBegan and idleEnded events.
enum class IdleChange { idleBegan, idleEnded };

// Turns a sampled input-idle time into the start and end of an absence. Reports only changes,
// with no hysteresis. A plain value; holds no clock.
class IdleMonitor {
public:
    bool isIdle() const { return isIdle_; }

    // An absent sample (the system gave no usable value) changes nothing.
    std::optional<IdleChange> update(std::optional<double> secondsSinceLastInput, qint64 thresholdMinutes);
    // Back to not idle without reporting anything.
    void reset() { isIdle_ = false; }

private:
    bool isIdle_ = false;
};

}  // namespace whiskerly
