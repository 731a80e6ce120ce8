#pragma once

#include "Reminders/ReminderKind.h"

#include <QString>

namespace whiskerly {

// The sentence spoken by the screen reader when a reminder bubble is shown.
namespace ReminderAnnouncement {
// "Mewtide: " followed by the kind's prompt text.
QString text(ReminderKind kind);
}  // namespace ReminderAnnouncement

// The key equivalents of the three answers to the active reminder in the status panel.
namespace ReminderMenuShortcut {
inline const QString done = QStringLiteral("d");
inline const QString snooze = QStringLiteral("s");
inline const QString skip = QStringLiteral("k");
}  // namespace ReminderMenuShortcut

// Where the user turns on the desktop's assistive technologies, which the cat needs to read the
// bottom panel and the text caret. Every desktop names the pane "Accessibility"; the settings
// application that holds it differs.
namespace AccessPermission {
QString name();
// "<settings application> → Accessibility" for a session's XDG_CURRENT_DESKTOP value (a
// colon-separated list); "your desktop's settings" when the desktop is not one we know.
QString path(const QString& currentDesktop);
// The same for the running session, read at each use.
QString path();
}  // namespace AccessPermission

}  // namespace whiskerly
