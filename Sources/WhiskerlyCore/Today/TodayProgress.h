#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/ReminderEvent.h"
#include "Reminders/ReminderKind.h"

#include <QtGlobal>
#include <vector>

namespace whiskerly {

// Breaks done today, from the reminder history.
namespace TodayProgress {

// Completed breaks of the kind on the calendar day of `now`. Every event passed counts: nothing
// is sorted or deduplicated.
qint64 doneToday(ReminderKind kind, const std::vector<ReminderEvent>& events, Date now, const Calendar& calendar);

}  // namespace TodayProgress

}  // namespace whiskerly
