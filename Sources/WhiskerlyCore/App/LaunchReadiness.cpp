/*
 * Latches launch as ready along two paths that share one flag, so just one call answers true.
 */
#include "App/LaunchReadiness.h"

namespace whiskerly {

bool LaunchReadiness::mark(Part part) {
    if (isReady_) return false;
    if (waiting_.erase(part) == 0 || !waiting_.empty()) return false;
    isReady_ = true;
    return true;
}

bool LaunchReadiness::giveUp() {
    if (isReady_) return false;
    isReady_ = true;
    return true;
}

}  // namespace whiskerly
