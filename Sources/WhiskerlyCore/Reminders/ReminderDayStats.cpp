/*
 * Answers questions about one kind on one local calendar day by scanning the whole event list.
 * Neither function needs the list sorted or keeps anything between calls.
 */
#include "Reminders/ReminderDayStats.h"

#include <algorithm>

namespace whiskerly {

int ReminderDayStats::completed(ReminderKind kind, const std::vector<ReminderEvent>& events, Date day,
                                const Calendar& calendar) {
    // The day's bounds, found once, stand for a calendar-day comparison of every event.
    const QDate local = calendar.localDay(day);
    const Date start = calendar.startOfDay(local);
    // The end is the start of the next local day rather than 24 hours later, so days of 23 or 25
    // hours come out right. It is exclusive, so an event at midnight counts for one day only.
    const Date end = calendar.startOfDay(local.addDays(1));
    return int(std::count_if(events.begin(), events.end(), [&](const ReminderEvent& e) {
        return e.kind == kind && e.action == ReminderAction::completed && start <= e.timestampUTC &&
               e.timestampUTC < end;
    }));
}

bool ReminderDayStats::lastWasSnoozedOrSkipped(ReminderKind kind, const std::vector<ReminderEvent>& events, Date day,
                                               const Calendar& calendar) {
    const ReminderEvent* latest = nullptr;
    for (const auto& e : events) {
        // Presented and interrupted events are not answers and cannot hide an earlier snooze.
        const bool answer = e.action == ReminderAction::completed || e.action == ReminderAction::skipped ||
                            e.action == ReminderAction::snoozed || e.action == ReminderAction::missed;
        if (e.kind != kind || !answer || !calendar.isSameDay(e.timestampUTC, day)) continue;
        if (!latest || e.timestampUTC > latest->timestampUTC) latest = &e;
    }
    // A snooze at 10:00 followed by a completion at 10:10 gives false, as does a day without
    // answers.
    return latest && (latest->action == ReminderAction::snoozed || latest->action == ReminderAction::skipped);
}

}  // namespace whiskerly
