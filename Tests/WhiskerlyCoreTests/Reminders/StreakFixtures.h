#pragma once

#include "Reminders/WorkSchedule.h"
#include "TestSupport.h"

namespace whiskerly::testing {

// Monday to Friday; Saturday and Sunday off.
inline WorkSchedule weekdaySchedule() {
    WorkSchedule schedule;
    schedule.days[0].enabled = false;
    schedule.days[6].enabled = false;
    return schedule;
}

inline WorkSchedule allDaysOffSchedule() {
    WorkSchedule schedule;
    for (auto& day : schedule.days) day.enabled = false;
    return schedule;
}

// 2025 in Berlin: Friday 28 March, the clocks go forward early on Sunday 30 March, Monday 31 March.
inline Date berlin2025(int month, int day, int hour = 15, int minute = 0) {
    return localTime(berlin, 2025, month, day, hour, minute);
}

}  // namespace whiskerly::testing
