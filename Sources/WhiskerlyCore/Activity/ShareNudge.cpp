#include "Activity/ShareNudge.h"

namespace whiskerly {

bool ShareNudge::offers(Date now, const WorkSchedule& schedule, const Calendar& calendar,
                        std::optional<Date> lastOffered, const Mood& mood) {
    if (!mood.goodWeek || !mood.feelingsOn) return false;
    // The week's first day, not its number: week 51 of last year is not this week.
    if (lastOffered && calendar.startOfWeek(*lastOffered) == calendar.startOfWeek(now)) return false;
    return isLastWorkingDay(now, schedule, calendar);
}

bool ShareNudge::isLastWorkingDay(Date now, const WorkSchedule& schedule, const Calendar& calendar) {
    if (schedule.isDayOff(now, calendar)) return false;
    const Date weekStart = calendar.startOfWeek(now);
    const Date weekEnd = calendar.startOfDay(calendar.localDay(weekStart).addDays(7));
    Date day = calendar.startOfDay(now);
    for (int step = 0; step < 7; ++step) {
        const Date next = calendar.startOfNextDay(day);
        if (!(next < weekEnd)) return true;
        if (!schedule.isDayOff(next, calendar)) return false;
        day = next;
    }
    return true;
}

}  // namespace whiskerly
