/*
 * Decides whether to offer sharing now: the mood and the one-offer-a-week rule are checked first,
 * then the rest of the calendar week is searched for another working day.
 */
#include "Activity/ShareNudge.h"

namespace whiskerly {

bool ShareNudge::offers(Date now, const WorkSchedule& schedule, const Calendar& calendar,
                        std::optional<Date> lastOffered, const Mood& mood) {
    if (!mood.goodWeek || !mood.feelingsOn) return false;
    if (lastOffered && calendar.isSameWeek(*lastOffered, now)) return false;
    return isLastWorkingDay(now, schedule, calendar);
}

bool ShareNudge::isLastWorkingDay(Date now, const WorkSchedule& schedule, const Calendar& calendar) {
    if (schedule.isDayOff(now, calendar)) return false;
    const Date weekEnd = calendar.startOfNextWeek(now);
    Date day = calendar.startOfDay(now);
    // Walks day by day up to the next week's start. With Monday to Friday enabled and weeks from
    // Monday, Thursday stops at Friday with false; Friday passes both weekend days and gives true.
    for (int step = 0; step < 7; ++step) {
        const Date next = calendar.startOfNextDay(day);
        if (!(next < weekEnd)) return true;
        if (!schedule.isDayOff(next, calendar)) return false;
        day = next;
    }
    return true;
}

}  // namespace whiskerly
