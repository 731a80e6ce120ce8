/*
 * Builds the tray panel's content afresh from one gathered input: the safe mode notice and
 * visibility row first, then the pause flag and the waiting reminder.
 */
#include "StatusItem/StatusPanelModel.h"

#include "Reminders/ReminderKind.h"

namespace whiskerly::StatusPanelModel {

StatusPanelContent build(const StatusPanelInput& input) {
    StatusPanelContent content;
    if (input.safeModeHidden) content.safeModeNotice = safeModeNotice;
    // Safe mode is tested first, so with both flags set the action is leaveSafeMode. Its title
    // equals that of showCat, so a caller must act on the action and not on the title.
    content.visibilityAction = input.safeModeHidden ? StatusVisibilityAction::leaveSafeMode
                               : input.userHidden   ? StatusVisibilityAction::showCat
                                                    : StatusVisibilityAction::hideCat;
    // Leaving safe mode is offered as showing the cat.
    content.visibilityTitle = content.visibilityAction == StatusVisibilityAction::hideCat ? QStringLiteral("Hide Cat")
                                                                                          : QStringLiteral("Show Cat");
    content.isPaused = input.snapshot.pausedUntil.has_value();
    if (const auto& active = input.snapshot.active) {
        content.activeReminder = StatusActiveReminder{
            active->id, promptText(active->kind),
            QStringLiteral("Snooze %1 min").arg(input.reminders.snoozeMinutes)};
    }
    return content;
}

}  // namespace whiskerly::StatusPanelModel
