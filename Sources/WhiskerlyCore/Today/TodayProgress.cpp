/*
 * Counts today's completed breaks by handing the events, `now` and the calendar unchanged to
 * `ReminderDayStats::completed`.
 */
#include "Today/TodayProgress.h"

#include "Reminders/ReminderDayStats.h"


namespace whiskerly::TodayProgress {

qint64 doneToday(ReminderKind kind, const std::vector<ReminderEvent>& events, Date now, const Calendar& calendar) {
    return ReminderDayStats::completed(kind, events, now, calendar);
}

}  // namespace whiskerly::TodayProgress
