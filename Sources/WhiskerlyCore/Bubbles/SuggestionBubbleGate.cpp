#include "Bubbles/SuggestionBubbleGate.h"

#include <cmath>

namespace whiskerly {

void SuggestionBubbleGate::noteOtherBubble(Date at) {
    if (!lastOtherBubble || at > *lastOtherBubble) lastOtherBubble = at;
}

bool SuggestionBubbleGate::offer(ReminderKind kind, Date due, bool blocked, Date now,
                                 std::optional<Date> soonestDue) {
    if (blocked) {
        noteOtherBubble(now);
        return false;
    }
    const QString offerKey = key(kind, due);
    if (shown.contains(offerKey)) return false;
    if (lastOtherBubble && now - *lastOtherBubble < quietAfterBubble) return false;
    if (lastSuggestion && now - *lastSuggestion < betweenSuggestions) return false;
    // Overdue counts as soon: the reminder itself is about to take the stage.
    if (soonestDue && *soonestDue - now < reminderSoon) return false;
    shown.insert(offerKey);
    lastSuggestion = now;
    return true;
}

QString SuggestionBubbleGate::key(ReminderKind kind, Date due) {
    // Date counts from 2001; the key counts from 1970.
    const auto seconds = qint64(std::trunc(due.unixSeconds()));
    return toString(kind) + QLatin1Char('@') + QString::number(seconds);
}

}  // namespace whiskerly
