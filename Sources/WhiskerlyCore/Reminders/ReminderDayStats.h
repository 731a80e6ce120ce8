#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/ReminderEvent.h"
#include "Reminders/ReminderKind.h"

#include <vector>

namespace whiskerly {

// One kind's figures for one calendar day of the history.
namespace ReminderDayStats {

// Completed events of `kind` on the day of `day`.
int completed(ReminderKind kind, const std::vector<ReminderEvent>& events, Date day, const Calendar& calendar);
// Whether the latest answer (completed, skipped, snoozed or missed) to `kind` that day was a
// snooze or a skip; on equal times the earlier event in the list wins.
bool lastWasSnoozedOrSkipped(ReminderKind kind, const std::vector<ReminderEvent>& events, Date day,
                             const Calendar& calendar);

}  // namespace ReminderDayStats

}  // namespace whiskerly
