/*
 * Maps a focus phase, its pause flag and its times to the clock text, the buttons and the finish
 * sentence. The functions hold no state, so surfaces that pass the same values get the same
 * answer.
 */
#include "Focus/FocusDisplay.h"

#include <cmath>

namespace whiskerly::FocusDisplay {

QString clockText(double seconds) {
    // Negative and non-finite values read as nothing left.
    const double whole = std::isfinite(seconds) ? std::ceil(std::max(0.0, seconds)) : 0.0;
    const qint64 total = qint64(whole);
    // 59.2 s has been rounded up to 60 by now and reads "01:00".
    return QStringLiteral("%1:%2")
        .arg(total / 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

// The pause flag matters only during a focus; breaks offer skip and stop either way.
std::vector<Control> controls(FocusPhase phase, bool isPaused) {
    switch (phase) {
    case FocusPhase::idle: return {Control::startFocus};
    case FocusPhase::focus: return {isPaused ? Control::resume : Control::pause, Control::stop};
    case FocusPhase::shortBreak:
    case FocusPhase::longBreak: return {Control::skipBreak, Control::stop};
    case FocusPhase::ready: return {Control::startFocus, Control::stop};
    }
    return {};
}

CardButton cardButton(FocusPhase phase, bool isPaused) {
    switch (phase) {
    case FocusPhase::idle:
    case FocusPhase::ready: return CardButton::start;
    case FocusPhase::focus: return isPaused ? CardButton::resume : CardButton::pause;
    case FocusPhase::shortBreak:
    case FocusPhase::longBreak: return CardButton::none;
    }
    return CardButton::none;
}

std::optional<QString> finishLine(FocusPhase phase, bool isPaused, double remaining, int focusMinutes, Date now,
                                  const std::function<QString(Date)>& timeText) {
    // Calling an empty std::function would throw, so a missing formatter gives no line, just as a
    // pause does.
    if (isPaused || !timeText) return std::nullopt;
    switch (phase) {
    case FocusPhase::focus: return QStringLiteral("Ends at ") + timeText(now + remaining);
    case FocusPhase::shortBreak:
    case FocusPhase::longBreak: return QStringLiteral("Break ends at ") + timeText(now + remaining);
    case FocusPhase::idle:
    case FocusPhase::ready:
        // No phase is running here, so `remaining` is ignored and a full focus is counted from
        // now: 25 minutes adds 1500 seconds.
        return QStringLiteral("Done at ") + timeText(now + double(focusMinutes) * 60.0) +
               QStringLiteral(" if you start now");
    }
    return std::nullopt;
}

}  // namespace whiskerly::FocusDisplay
