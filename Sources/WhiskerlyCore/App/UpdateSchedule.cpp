/*
 * Treats the daily interval and the launch wait as two lower bounds and returns the larger, never
 * below zero.
 */
#include "App/UpdateSchedule.h"

#include <algorithm>

namespace whiskerly::UpdateSchedule {

double delayUntilNextCheck(std::optional<Date> lastCheck, Date now, double untilLaunchSettled) {
    double untilDue = 0;
    // A check 20 hours ago leaves 4 hours, 14400 seconds.
    if (lastCheck && *lastCheck <= now) untilDue = std::max(0.0, (*lastCheck + checkInterval) - now);
    return std::max({untilDue, untilLaunchSettled, 0.0});
}

}  // namespace whiskerly::UpdateSchedule
