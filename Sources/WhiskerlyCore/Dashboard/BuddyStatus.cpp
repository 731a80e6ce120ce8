/*
 * Picks one status by testing the facts in turn and returning at the first that holds, so the
 * order of the tests is the priority and moving one changes what the user sees.
 */
#include "Dashboard/BuddyStatus.h"

namespace whiskerly {

BuddyStatus BuddyStatus::current(FocusPhase focusPhase, bool focusPaused, std::optional<ReminderKind> activeReminder,
                                 const std::optional<QString>& pausedUntilText, bool working,
                                 const std::optional<QString>& offHoursText) {
    if (activeReminder) {
        switch (*activeReminder) {
        case ReminderKind::stand: return {QStringLiteral("Stand up"), Tone::reminder, false};
        case ReminderKind::stretch: return {QStringLiteral("Stretch"), Tone::reminder, false};
        case ReminderKind::water: return {QStringLiteral("Drink water"), Tone::reminder, false};
        }
    }
    // `focusPaused` is read only in this phase; during a break it has no effect.
    if (focusPhase == FocusPhase::focus)
        return focusPaused ? BuddyStatus{QStringLiteral("Paused"), Tone::focus, true}
                           : BuddyStatus{QStringLiteral("Focusing"), Tone::focus, false};
    if (isBreak(focusPhase)) return {QStringLiteral("On a break"), Tone::rest, false};
    // Shares its text with a paused focus, so only the quiet tone and the filled dot tell the two
    // apart.
    if (pausedUntilText) return {QStringLiteral("Paused"), Tone::quiet, false};
    if (working) return {QStringLiteral("With you"), Tone::ok, false};
    return {offHoursText.value_or(QString()), Tone::quiet, false};
}

}  // namespace whiskerly
