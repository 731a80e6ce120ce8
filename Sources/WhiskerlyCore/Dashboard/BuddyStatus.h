#pragma once

#include "Focus/FocusPhase.h"
#include "Reminders/ReminderKind.h"

#include <QString>
#include <optional>

namespace whiskerly {

// What the cat is doing for the user right now, in one line under its name. Pure.
struct BuddyStatus {
    // The dot's colour follows the tone.
    enum class Tone { focus, rest, reminder, quiet, ok };

    QString text;
    Tone tone = Tone::quiet;
    // An outline instead of a filled dot: only while a focus session is paused.
    bool hollow = false;

    bool operator==(const BuddyStatus&) const = default;

    // The most pressing fact wins: a waiting reminder, then a focus or its break, then paused
    // reminders, then the working hours, else `offHoursText` (empty when absent). Only whether
    // `pausedUntilText` is present matters.
    static BuddyStatus current(FocusPhase focusPhase, bool focusPaused, std::optional<ReminderKind> activeReminder,
                               const std::optional<QString>& pausedUntilText, bool working,
                               const std::optional<QString>& offHoursText);
};

}  // namespace whiskerly
