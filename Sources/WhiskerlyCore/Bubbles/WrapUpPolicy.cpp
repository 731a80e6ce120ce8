/*
 * Tallies reminder events for the wrap-up and decides whether it is due. The schedule-aware
 * counts() and isDue() both rest on endedWorkWindow(), so they agree on which working day has just
 * finished.
 */
#include "Bubbles/WrapUpPolicy.h"

namespace whiskerly {

namespace {

// A missed reminder is counted whatever its kind, a completed one under its kind; other actions
// are left out.
void addWrapUpEvent(WrapUpCounts& counts, const ReminderEvent& event) {
    if (event.action == ReminderAction::missed) {
        ++counts.missed;
        return;
    }
    if (event.action != ReminderAction::completed) return;
    switch (event.kind) {
    case ReminderKind::stand: ++counts.stand; break;
    case ReminderKind::stretch: ++counts.stretch; break;
    case ReminderKind::water: ++counts.water; break;
    }
}

// The window that ended today at or before `now`; the later end wins, equal ends go to
// yesterday's.
std::optional<WorkWindow> endedWorkWindow(Date now, const WorkSchedule& schedule, const Calendar& calendar) {
    const Date today = calendar.startOfDay(now);
    std::optional<WorkWindow> kept;
    // Yesterday's window is tried too because an overnight one starts yesterday and ends today.
    // Reaching the end exactly counts as ended.
    for (int offset : {-1, 0}) {
        const auto window = schedule.window(calendar.addingDays(offset, today), calendar);
        if (!window || !calendar.isSameDay(window->end, now) || now < window->end) continue;
        // Strictly later only, so equal ends stay with yesterday's.
        if (!kept || window->end > kept->end) kept = window;
    }
    return kept;
}

}  // namespace

WrapUpCounts WrapUpPolicy::counts(const std::vector<ReminderEvent>& events, Date day, const Calendar& calendar) {
    WrapUpCounts result;
    for (const auto& event : events)
        if (calendar.isSameDay(event.timestampUTC, day)) addWrapUpEvent(result, event);
    return result;
}

WrapUpCounts WrapUpPolicy::counts(const std::vector<ReminderEvent>& events, Date now, const WorkSchedule& schedule,
                                  const Calendar& calendar) {
    const auto window = endedWorkWindow(now, schedule, calendar);
    // Only a window begun before today needs its own range. For a shift from 22:00 to 06:00 seen
    // at 07:00, events from 22:00 yesterday up to 07:00 count, even those after the shift.
    if (!window || !(window->start < calendar.startOfDay(now))) return counts(events, now, calendar);
    // An overnight shift is one working day, whatever the date says.
    WrapUpCounts result;
    for (const auto& event : events)
        if (window->start <= event.timestampUTC && event.timestampUTC <= now) addWrapUpEvent(result, event);
    return result;
}

bool WrapUpPolicy::isDue(Date now, const WorkSchedule& schedule, std::optional<Date> lastShownDay,
                         const WrapUpCounts& counts, const Calendar& calendar) {
    if (counts.completed() < 1) return false;
    // Compares calendar days, not 24 hours: shown at 23:00, it can be due again the next morning.
    if (lastShownDay && calendar.isSameDay(*lastShownDay, now)) return false;
    return endedWorkWindow(now, schedule, calendar).has_value();
}

}  // namespace whiskerly
