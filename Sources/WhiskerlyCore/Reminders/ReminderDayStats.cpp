#include "Reminders/ReminderDayStats.h"

#include <algorithm>

namespace whiskerly {

int ReminderDayStats::completed(ReminderKind kind, const std::vector<ReminderEvent>& events, Date day,
                                const Calendar& calendar) {
    return int(std::count_if(events.begin(), events.end(), [&](const ReminderEvent& e) {
        return e.kind == kind && e.action == ReminderAction::completed && calendar.isSameDay(e.timestampUTC, day);
    }));
}

bool ReminderDayStats::lastWasSnoozedOrSkipped(ReminderKind kind, const std::vector<ReminderEvent>& events, Date day,
                                               const Calendar& calendar) {
    const ReminderEvent* latest = nullptr;
    for (const auto& e : events) {
        const bool answer = e.action == ReminderAction::completed || e.action == ReminderAction::skipped ||
                            e.action == ReminderAction::snoozed || e.action == ReminderAction::missed;
        if (e.kind != kind || !answer || !calendar.isSameDay(e.timestampUTC, day)) continue;
        if (!latest || e.timestampUTC > latest->timestampUTC) latest = &e;
    }
    return latest && (latest->action == ReminderAction::snoozed || latest->action == ReminderAction::skipped);
}

}  // namespace whiskerly
