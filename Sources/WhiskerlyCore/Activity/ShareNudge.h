#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/WorkSchedule.h"

#include <optional>

namespace whiskerly {

// When the cat offers to share a good week: on the week's last working day, at most once a
// calendar week. The caller keeps the moment of the last offer.
namespace ShareNudge {

struct Mood {
    bool goodWeek = false;
    bool feelingsOn = false;

    bool operator==(const Mood&) const = default;
};

bool offers(Date now, const WorkSchedule& schedule, const Calendar& calendar, std::optional<Date> lastOffered,
            const Mood& mood);
// Today is enabled and no later day of this calendar week is (the calendar picks the first day).
bool isLastWorkingDay(Date now, const WorkSchedule& schedule, const Calendar& calendar);

}  // namespace ShareNudge

}  // namespace whiskerly
