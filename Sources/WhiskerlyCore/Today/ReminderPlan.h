#pragma once

#include "Focus/FocusSettings.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/ReminderKind.h"
#include "Reminders/ReminderSettings.h"
#include "Reminders/WorkSchedule.h"

#include <QtGlobal>
#include <optional>

namespace whiskerly {

// How many breaks the current working window allows and how many are due by now. Each answer
// is absent when it does not apply (a disabled kind, no working window): callers show their
// own placeholder rather than 0.
//
// The window planned for is today's, by today's weekday, except while `now` lies in yesterday's
// window that runs past midnight and not in today's: then that window is the one in progress,
// so these counts agree with WorkSchedule::isWorking. Lengths are in wall-clock minutes.
namespace ReminderPlan {

// The window's length divided by the kind's interval, rounded down.
std::optional<qint64> expectedToday(ReminderKind kind, const ReminderSettings& settings, const WorkSchedule& schedule,
                                    Date now, const Calendar& calendar);
// The same for the part of the window that has passed.
std::optional<qint64> expectedSoFar(ReminderKind kind, const ReminderSettings& settings, const WorkSchedule& schedule,
                                    Date now, const Calendar& calendar);
// The part of the daily goal that is due by now: never above the goal.
std::optional<qint64> goalSoFar(ReminderKind kind, const ReminderSettings& settings, const WorkSchedule& schedule,
                                Date now, const Calendar& calendar);
// The daily goal as far as the window allows it.
std::optional<qint64> goalToday(ReminderKind kind, const ReminderSettings& settings, const WorkSchedule& schedule,
                                Date now, const Calendar& calendar);
// How many focus sessions, with their breaks between them, fit in the window. The focus
// settings' own enabled flag is not consulted.
std::optional<qint64> focusSessionsToday(const FocusSettings& settings, const WorkSchedule& schedule, Date now,
                                         const Calendar& calendar);

}  // namespace ReminderPlan

}  // namespace whiskerly
