#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/WorkSchedule.h"

#include <QDate>
#include <array>

namespace whiskerly {

// The day rules every streak shares, the break streaks' and the focus streak's: which days count
// as days off and which run lengths are milestones.
namespace StreakDays {

inline constexpr std::array<int, 6> milestones{3, 7, 14, 30, 60, 100};
// More days off than this in a row between two counted days end the run.
inline constexpr int maxDaysOffBetween = 400;

// A weekday the schedule does not list counts as a day off.
bool isWorkingDay(QDate day, const WorkSchedule& schedule);

// True when every calendar day strictly between the two days is a day off in the schedule.
// False when `from` is not on an earlier day than `to`, or when more than 400 days lie between.
bool onlyDaysOffBetween(Date from, Date to, const WorkSchedule& schedule, const Calendar& calendar);

}  // namespace StreakDays
}  // namespace whiskerly
