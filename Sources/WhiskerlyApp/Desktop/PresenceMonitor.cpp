/*
 * Polls on a repeating timer whether the user is away, busy or typing. Each poll first asks for
 * the idle time, then finishPoll updates the away state, compares the input counters with the last
 * poll and calls back once the state is settled.
 */
#include "Desktop/PresenceMonitor.h"

#include <cmath>

namespace whiskerly {

PresenceMonitor::PresenceMonitor(InputIdleTime* idle, InputActivity* activity, QObject* parent)
    : QObject(parent), idleTime_(idle), activity_(activity) {}

PresenceMonitor::~PresenceMonitor() { stop(); }

void PresenceMonitor::start() {
    if (timer_) return;
    if (activity_) activity_->start();
    // Input from before the start must not count as activity in the first poll.
    const InputCounts baseline = activity_ ? activity_->counts() : InputCounts{};
    lastKeys_ = baseline.keyPresses;
    lastPointer_ = baseline.pointerEvents;
    timer_ = std::make_unique<QtCoordinatorTimer>();
    timer_->start(BusyDetector::pollInterval, pollTolerance, true, [self = QPointer<PresenceMonitor>(this)] {
        if (self) self->poll();
    });
}

void PresenceMonitor::stop() {
    timer_.reset();
}

void PresenceMonitor::poll() {
    // The idle time may arrive later; ticks until then are skipped so that samples do not overlap.
    if (polling_) return;
    if (!idleTime_) {
        finishPoll(std::nullopt);
        return;
    }
    polling_ = true;
    idleTime_->sample([self = QPointer<PresenceMonitor>(this)](std::optional<double> seconds) {
        if (!self) return;
        self->polling_ = false;
        self->finishPoll(seconds);
    });
}

void PresenceMonitor::finishPoll(std::optional<double> seconds) {
    // An unusable value is treated as unknown.
    if (seconds && (!std::isfinite(*seconds) || *seconds < 0)) seconds.reset();
    const std::optional<IdleChange> edge = idle_.update(seconds, thresholdMinutes ? thresholdMinutes() : 5);
    if (edge) {
        isAway_ = *edge == IdleChange::idleBegan;
        if (isAway_) {
            // Busyness from before the absence must not carry over to the return.
            busy_.reset();
            isBusy_ = false;
        }
    }

    const InputCounts now = activity_ ? activity_->counts() : InputCounts{lastKeys_, lastPointer_};
    // Unsigned differences stay right across the 2^32 wrap.
    const quint32 keys = now.keyPresses - lastKeys_;
    const quint32 pointer = now.pointerEvents - lastPointer_;
    const bool typed = now.keyPresses != lastKeys_;
    // Updated while away too, or the first poll after the return would count all that input at
    // once.
    lastKeys_ = now.keyPresses;
    lastPointer_ = now.pointerEvents;

    bool changed = edge.has_value();
    if (!isAway_) {
        if (const auto busy = busy_.update(keys, pointer)) {
            isBusy_ = *busy;
            changed = true;
        }
    }
    if (changed && onChange) onChange();
    if (typed && onTypingPoll) onTypingPoll();
}

}  // namespace whiskerly
