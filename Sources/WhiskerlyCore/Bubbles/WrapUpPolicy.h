#pragma once

#include "Lines/WrapUpCounts.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/ReminderEvent.h"
#include "Reminders/WorkSchedule.h"

#include <optional>
#include <vector>

namespace whiskerly {

// When the working day is over and what it held, for the cat's evening wrap-up. Events need
// no order.
namespace WrapUpPolicy {

// The day of `day`: completed breaks per kind and missed reminders of any kind; focus 0.
WrapUpCounts counts(const std::vector<ReminderEvent>& events, Date day, const Calendar& calendar);
// The working window that has just ended: one that crossed midnight counts from its start up to
// `now`, both included; otherwise the day of `now`.
WrapUpCounts counts(const std::vector<ReminderEvent>& events, Date now, const WorkSchedule& schedule,
                    const Calendar& calendar);
// A break was done (missed reminders and focus do not count), no wrap-up yet today, and a
// working window, yesterday's or today's, has ended today at or before `now`.
bool isDue(Date now, const WorkSchedule& schedule, std::optional<Date> lastShownDay, const WrapUpCounts& counts,
           const Calendar& calendar);

}  // namespace WrapUpPolicy

}  // namespace whiskerly
