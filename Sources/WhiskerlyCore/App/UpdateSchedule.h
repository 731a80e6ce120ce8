#pragma once

#include "Platform/Date.h"

#include <optional>

namespace whiskerly {

// When the next automatic update check runs: a day after the last one, never sooner than a
// short wait after launch so that checking never competes with starting up.
namespace UpdateSchedule {

inline constexpr double checkInterval = 24 * 60 * 60;

// Seconds from now until the next check. No last check, or one in the future (a clock set
// back), counts as due. `untilLaunchSettled` is what remains of the wait after launch.
double delayUntilNextCheck(std::optional<Date> lastCheck, Date now, double untilLaunchSettled);

}  // namespace UpdateSchedule

}  // namespace whiskerly
