#pragma once

#include "Focus/FocusEvent.h"
#include "Focus/FocusPhase.h"
#include "Focus/FocusSettings.h"
#include "Platform/Date.h"

#include <QUuid>
#include <optional>
#include <vector>

namespace whiskerly {

// The Pomodoro state machine: focus, short break, a long break after every n-th focus, and a
// waiting phase between a break and the next focus. Owns no timer or clock: every operation
// takes the time from its caller and returns the events it produced; the caller applies them.
// At most one phase change per tick, so a focus and a break that both ran out while nobody
// ticked are finished by two successive ticks. Never persisted: a new launch starts idle.
// Main thread only, like its one owner.
class FocusTimer {
public:
    FocusTimer() = default;

    FocusPhase phase() const { return phase_; }
    double phaseDuration() const { return phaseDuration_; }
    std::optional<Date> phaseEndsAt() const { return phaseEndsAt_; }
    std::optional<double> pausedRemaining() const { return pausedRemaining_; }
    int completedInCycle() const { return completedInCycle_; }
    std::optional<QUuid> sessionID() const { return sessionID_; }
    std::optional<Date> sessionStart() const { return sessionStart_; }
    double focusedSeconds() const { return focusedSeconds_; }
    std::optional<Date> runningSince() const { return runningSince_; }

    bool isPaused() const { return pausedRemaining_.has_value(); }
    // Seconds left in the phase: frozen while paused, 0 without a scheduled end, never negative.
    double remaining(Date now) const;
    // 0...1 through the current phase; 0 when the phase has no length.
    double progress(Date now) const;

    // From idle or ready only; a focus started from ready continues the cycle.
    std::vector<FocusEvent> start(Date now, const FocusSettings& settings, const QUuid& id);
    // A running focus with time left; false (and nothing changes) otherwise. Breaks never pause.
    bool pause(Date now);
    // A paused focus; the scheduled end moves later by the time spent paused.
    bool resume(Date now);
    // Ends the phase whose scheduled end has been reached. A break is laid from the focus's
    // scheduled end, not from the moment of the tick; break and cycle lengths are read from
    // the settings passed to the tick that ends the focus.
    std::vector<FocusEvent> tick(Date now, const FocusSettings& settings);
    // During a break only; the cycle count stays.
    std::vector<FocusEvent> skipBreak(Date now);
    // Anything but idle. Ticks first, so a focus whose end was reached is saved as completed;
    // a focus cut short is saved as not completed. Back to idle with the count at 0.
    std::vector<FocusEvent> stop(Date now, const FocusSettings& settings);

    bool operator==(const FocusTimer&) const = default;

private:
    std::optional<FocusSession> finishSession(Date at, bool completed);

    FocusPhase phase_ = FocusPhase::idle;
    double phaseDuration_ = 0;
    std::optional<Date> phaseEndsAt_;
    std::optional<double> pausedRemaining_;
    int completedInCycle_ = 0;
    std::optional<QUuid> sessionID_;
    std::optional<Date> sessionStart_;
    double focusedSeconds_ = 0;
    std::optional<Date> runningSince_;
};

}  // namespace whiskerly
