#pragma once

#include "Platform/Date.h"
#include "Reminders/ReminderEvent.h"

#include <vector>

namespace whiskerly {

// The reminder history: every event the reminder state machine produced in the last days.
// Main thread only. Stores never report errors; they log and degrade.
class HistoryStore {
public:
    virtual ~HistoryStore() = default;

    // Records one event. True once it is on disk. False when it was refused (a second resolution
    // of one occurrence), or when it is kept in memory only because the file could not be
    // written; a later successful write then carries it.
    virtual bool append(const ReminderEvent& event) = 0;
    // The newest events, newest first; at most `limit`.
    virtual std::vector<ReminderEvent> recent(int limit) const = 0;
    // Forgets every event. True only when the empty history is what is kept from now on, so the
    // user is never told it was cleared when the events would come back.
    virtual bool clear() = 0;
    // Drops what is too old or too many.
    virtual void prune(Date now) = 0;
};

}  // namespace whiskerly
