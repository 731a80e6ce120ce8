#pragma once

#include <QtGlobal>
#include <deque>
#include <optional>

namespace whiskerly {

// Turns key and pointer activity per presence poll into "the user is busy": three active samples
// among the last five start it, fifteen quiet ones in a row end it.
class BusyDetector {
public:
    static constexpr double pollInterval = 2;  // seconds between samples
    static constexpr int window = 5;
    static constexpr int activeNeeded = 3;
    static constexpr int quietSamplesToEnd = 15;
    static constexpr qint64 heavyPointerEvents = 40;

    bool isBusy() const { return isBusy_; }
    // Activity of the latest samples, oldest first.
    const std::deque<bool>& recent() const { return recent_; }
    int quietRun() const { return quietRun_; }

    // Activity since the previous sample. True when the user just became busy, false when busy
    // just ended, none when nothing changed.
    std::optional<bool> update(qint64 keyPresses, qint64 pointerEvents);
    void reset();

private:
    bool isBusy_ = false;
    std::deque<bool> recent_;
    int quietRun_ = 0;
};

}  // namespace whiskerly
