/*
 * Crosses the seven days of the calendar week holding `now` with the given goals, yielding one row
 * of counts and marks per goal. The day bounds and the counted days are worked out first, because
 * the rows' buckets, marks and goals all rest on them. The summary reads only the finished days
 * and rows, so it needs neither calendar nor schedule.
 */
#include "Dashboard/WeekGlance.h"

#include <algorithm>

namespace whiskerly {

WeekGlance WeekGlance::build(Date now, const Calendar& calendar, const WorkSchedule& schedule,
                             const std::vector<Goal>& goals, const Done& done, std::optional<Date> firstDay) {
    WeekGlance glance;
    const Date weekStart = calendar.startOfWeek(now);
    // Each day runs from its start up to the next day's start (23 or 25 hours across a change
    // of the clocks).
    std::vector<Date> dayEnds;
    for (int k = 0; k < 7; ++k) {
        const Date day = calendar.startOfDay(calendar.addingDays(k, weekStart));
        glance.days.push_back(day);
        dayEnds.push_back(calendar.startOfNextDay(day));
    }
    const Date today = calendar.startOfDay(now);
    // The exact comparison works because both sides come from startOfDay; without a match
    // todayIndex stays empty.
    if (const auto it = std::find(glance.days.begin(), glance.days.end(), today); it != glance.days.end())
        glance.todayIndex = int(it - glance.days.begin());
    const bool hasFirstDay = firstDay.has_value();
    const Date firstDayStart = hasFirstDay ? calendar.startOfDay(*firstDay) : Date();
    const auto beforeFirstDay = [&](Date day) { return hasFirstDay && day < firstDayStart; };

    // Before noon today is still ahead; from noon it counts as due.
    const Date cutOff =
        calendar.components(now).hour >= 12 ? today : calendar.startOfDay(calendar.addingDays(-1, today));
    std::vector<bool> counted;
    int countedDays = 0;
    int countedSoFar = 0;
    // With Monday to Friday counted and a daily goal of 4, Wednesday at 10:00 has a cut-off of
    // Tuesday: 2 days so far, goalSoFar 8, goal 20. From noon it is 3 days and 12.
    for (const Date day : glance.days) {
        const bool isCounted = !schedule.isDayOff(day, calendar) && !beforeFirstDay(day);
        counted.push_back(isCounted);
        if (!isCounted) continue;
        ++countedDays;
        if (!(cutOff < day)) ++countedSoFar;
    }

    const Date weekBegin = glance.days.front();
    const Date weekEnd = dayEnds.back();
    for (const Goal& goal : goals) {
        Row row;
        row.habit = goal.habit;
        row.dailyGoal = std::max(1, goal.dailyGoal);
        row.dayCounts.assign(glance.days.size(), 0);
        if (const auto it = done.find(goal.habit); it != done.end()) {
            for (const Date moment : it->second) {
                if (moment < weekBegin || !(moment < weekEnd)) continue;
                for (std::size_t i = 0; i < glance.days.size(); ++i) {
                    if (glance.days[i] <= moment && moment < dayEnds[i]) {
                        ++row.dayCounts[i];
                        break;
                    }
                }
            }
        }
        for (std::size_t i = 0; i < glance.days.size(); ++i) {
            const Date day = glance.days[i];
            const int count = row.dayCounts[i];
            Mark mark = Mark::rest;
            // The order decides: days before the first day rest even with counts, while a
            // completion on a day off still shows as some or met. Today and later days without a
            // count rest too, since they can still be filled.
            if (beforeFirstDay(day))
                mark = Mark::rest;
            else if (count >= row.dailyGoal)
                mark = Mark::met;
            else if (count >= 1)
                mark = Mark::some;
            else if (!(day < today))
                mark = Mark::rest;
            else if (counted[i])
                mark = Mark::none;
            row.marks.push_back(mark);
            // Sums every day of the week, counted or not, so done can pass the goal.
            row.done += count;
        }
        // A week without counted days still asks for one day's worth, while goalSoFar stays 0.
        row.goal = row.dailyGoal * std::max(countedDays, 1);
        row.goalSoFar = row.dailyGoal * countedSoFar;
        glance.rows.push_back(std::move(row));
    }
    return glance;
}

LastWeekSummary WeekGlance::summary() const {
    LastWeekSummary summary;
    if (!days.empty()) summary.weekStart = days.front();
    bool focusSeen = false;
    for (const Row& row : rows) {
        if (row.habit.reminderKind()) {
            summary.breaks += row.done;
        } else if (!focusSeen) {
            summary.focusSessions = row.done;
            focusSeen = true;
        }
    }
    return summary;
}

}  // namespace whiskerly
