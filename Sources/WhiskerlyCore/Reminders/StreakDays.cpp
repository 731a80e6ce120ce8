/*
 * Decides whether a gap between two days consists only of days off, by walking the dates between
 * them and looking each weekday up in the schedule.
 */
#include "Reminders/StreakDays.h"

namespace whiskerly::StreakDays {

bool isWorkingDay(QDate day, const WorkSchedule& schedule) {
    // The list starts on Sunday, hence the minus one; a negative result wraps to a huge index and
    // fails the size check.
    const auto index = std::size_t(Calendar::weekdayFromQt(day.dayOfWeek()) - 1);
    return index < schedule.days.size() && schedule.days[index].enabled;
}

bool onlyDaysOffBetween(Date from, Date to, const WorkSchedule& schedule, const Calendar& calendar) {
    const QDate cursorStart = calendar.localDay(from).addDays(1);
    const QDate target = calendar.localDay(to);
    if (!cursorStart.isValid() || !target.isValid()) return false;
    if (cursorStart > target) return false;
    // Neighbouring days have nothing between them. From Friday to Monday, the loop below checks
    // Saturday and Sunday.
    if (cursorStart == target) return true;
    if (cursorStart.daysTo(target) > maxDaysOffBetween) return false;
    for (QDate day = cursorStart; day < target; day = day.addDays(1)) {
        if (!day.isValid()) return false;
        if (isWorkingDay(day, schedule)) return false;
    }
    return true;
}

}  // namespace whiskerly::StreakDays
