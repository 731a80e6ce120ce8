#pragma once

#include "Platform/Date.h"

#include <QString>

#include <optional>

namespace whiskerly {

// What to offer when the built-in look is broken: relaunching, or, when a relaunch within the
// last hour did not help, a problem report.
enum class RecoveryStep { reload, contactSupport };

namespace RecoverySteps {

// When the application last relaunched itself for repair: a `Date` in the standard defaults.
inline const QString lastReloadKey = QStringLiteral("recovery.lastReloadAt");

// Seconds after a self-repair relaunch during which another one is not offered.
inline constexpr double reloadHelpsWithin = 3600;

// `reload` without a recorded relaunch or one at least an hour before `now`; else
// `contactSupport` (also for a relaunch recorded in the future). Pure.
RecoveryStep next(std::optional<Date> lastReloadAt, Date now);

}  // namespace RecoverySteps

}  // namespace whiskerly
