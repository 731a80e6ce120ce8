#include "App/LaunchHealth.h"

#include <limits>

namespace whiskerly {

LaunchStatus LaunchHealth::begin() {
    if (store_.inProgress()) {
        const qint64 failed = store_.failedStarts();
        // A count edited from outside may sit at the top of the range; it stays there instead
        // of wrapping round.
        store_.setFailedStarts(failed == std::numeric_limits<qint64>::max() ? failed : failed + 1);
    }
    store_.setInProgress(true);
    const qint64 failed = store_.failedStarts();
    return LaunchStatus{failed >= safeModeThreshold, failed};
}

void LaunchHealth::markStable() {
    store_.setInProgress(false);
    // Each write reaches storage at once; the usual launch has nothing to clear.
    if (store_.failedStarts() != 0) store_.setFailedStarts(0);
}

}  // namespace whiskerly
