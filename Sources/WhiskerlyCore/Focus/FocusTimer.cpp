/*
 * Moves the timer between phases by comparing the caller's time with a stored end. A running phase
 * has phaseEndsAt_, a paused focus has pausedRemaining_ instead, and idle and ready have neither.
 * Focused time is gathered in pieces: runningSince_ marks the open piece, and pausing or finishing
 * adds it to focusedSeconds_. finishSession turns the session fields into a record and clears
 * them, so a session is reported once.
 */
#include "Focus/FocusTimer.h"

#include <algorithm>

namespace whiskerly {

double FocusTimer::remaining(Date now) const {
    if (pausedRemaining_) return *pausedRemaining_;
    if (!phaseEndsAt_) return 0;
    return std::max(0.0, *phaseEndsAt_ - now);
}

double FocusTimer::progress(Date now) const {
    // Written as a negation so that NaN also gives 0, and the division below never sees a zero
    // length.
    if (!(phaseDuration_ > 0)) return 0;
    return std::clamp(1.0 - remaining(now) / phaseDuration_, 0.0, 1.0);
}

// completedInCycle_ is left alone, which is how a focus started from ready continues the cycle.
std::vector<FocusEvent> FocusTimer::start(Date now, const FocusSettings& settings, const QUuid& id) {
    if (phase_ != FocusPhase::idle && phase_ != FocusPhase::ready) return {};
    phase_ = FocusPhase::focus;
    phaseDuration_ = double(settings.focusMinutes) * 60.0;
    phaseEndsAt_ = now + phaseDuration_;
    pausedRemaining_.reset();
    sessionID_ = id;
    sessionStart_ = now;
    focusedSeconds_ = 0;
    runningSince_ = now;
    return {FocusEvents::FocusStarted{}};
}

bool FocusTimer::pause(Date now) {
    // A focus whose end has been reached cannot be paused; it is left for tick to complete.
    if (phase_ != FocusPhase::focus || isPaused() || !phaseEndsAt_ || !(*phaseEndsAt_ > now)) return false;
    pausedRemaining_ = std::max(0.0, *phaseEndsAt_ - now);
    if (runningSince_) {
        focusedSeconds_ += std::max(0.0, now - *runningSince_);
        runningSince_.reset();
    }
    phaseEndsAt_.reset();
    return true;
}

bool FocusTimer::resume(Date now) {
    if (phase_ != FocusPhase::focus || !isPaused()) return false;
    // A 25-minute focus paused after 10 minutes and resumed 2 minutes later ends at minute 27,
    // with 600 + 900 = 1,500 focused seconds.
    phaseEndsAt_ = now + *pausedRemaining_;
    pausedRemaining_.reset();
    runningSince_ = now;
    return true;
}

std::vector<FocusEvent> FocusTimer::tick(Date now, const FocusSettings& settings) {
    if (isPaused() || !phaseEndsAt_ || now < *phaseEndsAt_) return {};
    const Date end = *phaseEndsAt_;
    switch (phase_) {
    case FocusPhase::focus: {
        std::vector<FocusEvent> events;
        // The scheduled end is passed, not now, so a late tick adds no extra focused time. This
        // must run before phaseDuration_ changes, because finishSession takes the planned minutes
        // from it.
        if (auto record = finishSession(end, true)) events.push_back(FocusEvents::SessionFinished{*record});
        // With longBreakEvery at 4, counts 0, 1 and 2 give short breaks and 3 a long one. Using >=
        // still gives the long break if the setting is lowered mid-cycle.
        const bool isLong = completedInCycle_ + 1 >= settings.longBreakEvery;
        int breakMinutes = settings.breakMinutes;
        if (isLong) {
            completedInCycle_ = 0;
            phase_ = FocusPhase::longBreak;
            breakMinutes = settings.longBreakMinutes;
        } else {
            completedInCycle_ += 1;
            phase_ = FocusPhase::shortBreak;
        }
        phaseDuration_ = double(breakMinutes) * 60.0;
        phaseEndsAt_ = end + phaseDuration_;
        events.push_back(FocusEvents::BreakStarted{isLong});
        return events;
    }
    case FocusPhase::shortBreak:
    case FocusPhase::longBreak:
        phase_ = FocusPhase::ready;
        phaseDuration_ = 0;
        phaseEndsAt_.reset();
        return {FocusEvents::BreakEnded{}};
    case FocusPhase::idle:
    case FocusPhase::ready:
        break;
    }
    return {};
}

std::vector<FocusEvent> FocusTimer::skipBreak(Date /*now*/) {
    if (!isBreak(phase_)) return {};
    phase_ = FocusPhase::ready;
    phaseDuration_ = 0;
    phaseEndsAt_.reset();
    return {FocusEvents::BreakEnded{}};
}

std::vector<FocusEvent> FocusTimer::stop(Date now, const FocusSettings& settings) {
    if (phase_ == FocusPhase::idle) return {};
    std::vector<FocusEvent> events = tick(now, settings);
    // If tick has just completed the focus, the phase is now a break and nothing is saved twice. A
    // paused focus passes through tick unchanged and is recorded here.
    if (phase_ == FocusPhase::focus) {
        if (auto record = finishSession(now, false)) events.push_back(FocusEvents::SessionFinished{*record});
    }
    phase_ = FocusPhase::idle;
    phaseDuration_ = 0;
    phaseEndsAt_.reset();
    pausedRemaining_.reset();
    completedInCycle_ = 0;
    // Idle holds no session fields, whatever was running.
    sessionID_.reset();
    sessionStart_.reset();
    focusedSeconds_ = 0;
    runningSince_.reset();
    events.push_back(FocusEvents::Stopped{});
    return events;
}

std::optional<FocusSession> FocusTimer::finishSession(Date at, bool completed) {
    if (!sessionID_ || !sessionStart_) return std::nullopt;
    // A paused session has no open piece, so the time since the pause is not counted. The max
    // keeps a clock set back from reducing the total.
    if (runningSince_) {
        focusedSeconds_ += std::max(0.0, at - *runningSince_);
        runningSince_.reset();
    }
    FocusSession record{*sessionID_, *sessionStart_, at, int(phaseDuration_ / 60.0), focusedSeconds_, completed};
    sessionID_.reset();
    sessionStart_.reset();
    focusedSeconds_ = 0;
    return record;
}

}  // namespace whiskerly
