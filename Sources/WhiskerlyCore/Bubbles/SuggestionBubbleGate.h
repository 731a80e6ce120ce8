#pragma once

#include "Platform/Date.h"
#include "Reminders/ReminderKind.h"

#include <QString>
#include <optional>
#include <set>

namespace whiskerly {

// Paces the cat's offers to take a break early: never right after another bubble, never twice
// for one due time, at most one every 30 minutes, never just before a reminder. Lives in memory.
struct SuggestionBubbleGate {
    static constexpr double quietAfterBubble = 600;
    static constexpr double betweenSuggestions = 1800;
    static constexpr double reminderSoon = 180;

    std::set<QString> shown;  // offers made: kind "@" whole seconds since 1970
    std::optional<Date> lastOtherBubble;
    std::optional<Date> lastSuggestion;

    // Something else occupied the cat at `at`; the later moment is kept.
    void noteOtherBubble(Date at);
    // True when the offer is to be made now; it then counts as made. A blocked offer counts as
    // the cat being occupied. `soonestDue` is the earliest due time of any enabled kind.
    bool offer(ReminderKind kind, Date due, bool blocked, Date now, std::optional<Date> soonestDue);

    // "stand@1780000000": the due time's seconds since 1970, truncated towards zero.
    static QString key(ReminderKind kind, Date due);

    bool operator==(const SuggestionBubbleGate&) const = default;
};

}  // namespace whiskerly
