#include "Today/TodayProgress.h"

#include <algorithm>

namespace whiskerly::TodayProgress {

qint64 doneToday(ReminderKind kind, const std::vector<ReminderEvent>& events, Date now, const Calendar& calendar) {
    // The day's bounds, found once, stand for a calendar-day comparison of every event.
    const QDate today = calendar.localDay(now);
    const Date start = calendar.startOfDay(today);
    const Date end = calendar.startOfDay(today.addDays(1));
    return std::count_if(events.begin(), events.end(), [&](const ReminderEvent& event) {
        return event.kind == kind && event.action == ReminderAction::completed && start <= event.timestampUTC &&
               event.timestampUTC < end;
    });
}

}  // namespace whiskerly::TodayProgress
