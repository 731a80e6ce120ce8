#pragma once

#include "Reminders/ReminderSettings.h"
#include "Reminders/SchedulerSnapshot.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace whiskerly {

// What the tray panel needs from the reminders and the cat's visibility, gathered at refresh.
struct StatusPanelInput {
    // Only the active occurrence and the pause end are read.
    SchedulerSnapshot snapshot;
    // Only the snooze length is read.
    ReminderSettings reminders;
    bool userHidden = false;
    bool safeModeHidden = false;
};

// The cat-visibility row's action.
enum class StatusVisibilityAction { hideCat, showCat, leaveSafeMode };

// The reminder waiting for an answer; `id` goes back with done, snooze or skip.
struct StatusActiveReminder {
    QUuid id;
    QString prompt;
    QString snoozeTitle;
    bool operator==(const StatusActiveReminder&) const = default;
};

struct StatusPanelContent {
    std::optional<QString> safeModeNotice;
    std::optional<StatusActiveReminder> activeReminder;
    bool isPaused = false;
    StatusVisibilityAction visibilityAction = StatusVisibilityAction::hideCat;
    QString visibilityTitle = QStringLiteral("Hide Cat");
    bool operator==(const StatusPanelContent&) const = default;
};

namespace StatusPanelModel {

inline const QString safeModeNotice = QStringLiteral("Your cat is resting for now after a few hiccups.");

// Pure and total. Safe mode wins over the user's own hiding; a pause counts while its end is
// in the snapshot, past or not; a reminder shown on the desktop and one waiting only in the
// tray both appear.
StatusPanelContent build(const StatusPanelInput& input);

}  // namespace StatusPanelModel

}  // namespace whiskerly
