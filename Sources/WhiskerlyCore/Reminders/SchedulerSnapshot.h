#pragma once

#include "Platform/Date.h"
#include "Reminders/ReminderKind.h"
#include "Reminders/ReminderOccurrence.h"

#include <map>
#include <optional>

namespace whiskerly {

struct NextReminder {
    ReminderKind kind = ReminderKind::stand;
    Date dueAt;

    bool operator==(const NextReminder&) const = default;
};

// A read-only picture of the reminder state machine at one moment.
struct SchedulerSnapshot {
    // The active reminder, pending or shown.
    std::optional<ReminderOccurrence> active;
    bool activeIsPresented = false;
    // The earliest due reminder among the other kinds, with its raw due time (not moved past
    // the gap between showings, and possibly overdue).
    std::optional<NextReminder> next;
    std::optional<Date> pausedUntil;
    bool isWithinWorkingHours = false;
    // Per enabled kind with a due time, when it can next be presented (the gap applied).
    std::map<ReminderKind, Date> dueTimes;
    bool isHolding = false;

    bool operator==(const SchedulerSnapshot&) const = default;
};

}  // namespace whiskerly
