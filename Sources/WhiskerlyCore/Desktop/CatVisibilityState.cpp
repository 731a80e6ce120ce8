/*
 * Routes the three hide flags through one helper, so a change is reported by the combined result
 * and not by the single flag.
 */
#include "Desktop/CatVisibilityState.h"

namespace whiskerly {

namespace {

// With userHidden already true, setting safeModeHidden is stored but yields nullopt; clearing the
// last set flag yields true.
std::optional<bool> catVisibilityStore(CatVisibilityState& state, bool CatVisibilityState::*flag, bool value) {
    const bool wasHidden = state.isHidden();
    state.*flag = value;
    if (state.isHidden() == wasHidden) return std::nullopt;
    return !state.isHidden();
}

}  // namespace

std::optional<bool> CatVisibilityState::setUserHidden(bool hidden) {
    return catVisibilityStore(*this, &CatVisibilityState::userHidden, hidden);
}

std::optional<bool> CatVisibilityState::setFullscreenSuppressed(bool suppressed) {
    return catVisibilityStore(*this, &CatVisibilityState::fullscreenSuppressed, suppressed);
}

std::optional<bool> CatVisibilityState::setSafeModeHidden(bool hidden) {
    return catVisibilityStore(*this, &CatVisibilityState::safeModeHidden, hidden);
}

}  // namespace whiskerly
