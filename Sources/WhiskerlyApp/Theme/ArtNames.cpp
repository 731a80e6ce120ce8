/*
 * Builds the list of still names to check; the three reminder names join a prefix to the text of a
 * ReminderKind, so changing that text changes the file looked for.
 */
#include "Theme/ArtNames.h"

#include "Reminders/ReminderKind.h"

namespace whiskerly::ArtNames {

QStringList selfChecked() {
    return {homeHero,
            popoverCat,
            suggestionCat,
            encourageCat,
            QStringLiteral("reminder-") + toString(ReminderKind::stand),
            QStringLiteral("reminder-") + toString(ReminderKind::stretch),
            QStringLiteral("reminder-") + toString(ReminderKind::water),
            focusSleep,
            focusAwake,
            emptyState};
}

}  // namespace whiskerly::ArtNames
