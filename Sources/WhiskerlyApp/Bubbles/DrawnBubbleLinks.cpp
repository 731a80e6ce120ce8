/*
 * Builds the snooze and skip links of a reminder, each reporting its own action through one shared
 * callback.
 */
#include "Bubbles/DrawnBubbleLinks.h"

namespace whiskerly {

DrawnBubbleLinks DrawnBubbleLinks::reminder(qint64 snoozeMinutes, std::function<void(ReminderUserAction)> onLink) {
    const QString n = QString::number(snoozeMinutes);
    // Each link keeps its own copy of the callback, so it works after this function returns; an
    // empty callback is ignored.
    const auto answer = [onLink](ReminderUserAction action) {
        return [onLink, action] {
            if (onLink) onLink(action);
        };
    };
    return {{
        {QStringLiteral("Snooze %1 min").arg(n), QStringLiteral("Shows this reminder again in %1 minutes").arg(n),
         answer(ReminderUserAction::snooze), false},
        {QStringLiteral("Skip"), QStringLiteral("Skips this reminder"), answer(ReminderUserAction::skip), false},
    }};
}

}  // namespace whiskerly
