/*
 * Compares the age of the last relaunch with one hour; at exactly 3600 seconds `reload` is offered
 * again.
 */
#include "App/RecoveryStep.h"

namespace whiskerly {

RecoveryStep RecoverySteps::next(std::optional<Date> lastReloadAt, Date now) {
    if (!lastReloadAt) return RecoveryStep::reload;
    return now - *lastReloadAt < reloadHelpsWithin ? RecoveryStep::contactSupport : RecoveryStep::reload;
}

}  // namespace whiskerly
