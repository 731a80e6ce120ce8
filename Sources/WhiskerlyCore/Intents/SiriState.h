#pragma once

#include "Focus/FocusPhase.h"
#include "Platform/Date.h"
#include "Reminders/ReminderKind.h"

#include <QString>
#include <QtGlobal>
#include <map>
#include <optional>
#include <set>

namespace whiskerly {

// The application as a request finds it, taken when the request arrives and again after acting.
// A kind missing from `doneToday` counts as 0, one missing from `goals` as 4. The default value
// is the empty state: timer off, idle, no pause, nothing enabled, no counts, cat shown.
struct SiriState {
    bool pomodoroOn = false;
    FocusPhase focusPhase = FocusPhase::idle;
    // Whole minutes left in the phase, rounded up.
    qint64 focusMinutesLeft = 0;
    // The configured length of one focus.
    qint64 focusMinutes = 0;
    std::optional<Date> pausedUntil;
    std::set<ReminderKind> enabledKinds;
    std::map<ReminderKind, qint64> doneToday;
    qint64 focusSessionsToday = 0;
    qint64 focusStreak = 0;
    // May be empty or blank; used as it is.
    QString catName;
    // Hidden by the user; not by a full-screen window or safe mode.
    bool catHidden = false;
    std::map<ReminderKind, qint64> goals;

    // `focusMinutesLeft` for the seconds left in a phase: 61 s is 2 minutes, 60 s is 1, none is 0.
    static qint64 minutesLeft(double remainingSeconds);

    bool operator==(const SiriState&) const = default;
};

}  // namespace whiskerly
