/*
 * Times the pointer's stay inside the cat's box over repeated update calls, and picks a hop or a
 * walk as the reaction.
 */
#include "Desktop/PointerRest.h"

namespace whiskerly {

bool PointerRest::update(ScreenPoint pointer, const ScreenRect& cat, Date now) {
    const bool inside = pointer.x >= cat.minX && pointer.x <= cat.maxX && pointer.y >= cat.minY && pointer.y <= cat.maxY;
    if (!inside) {
        // Clearing both fields ends the visit, so the next entry is timed from zero and an earlier
        // click no longer holds it back.
        enteredAt_.reset();
        fired_ = false;
        return false;
    }
    if (!enteredAt_) {
        // The first update inside only starts the clock, so even a rest duration of 0 fires at the
        // second one.
        enteredAt_ = now;
        return false;
    }
    if (fired_) return false;
    if (now - *enteredAt_ >= restDuration_) {
        fired_ = true;
        return true;
    }
    return false;
}

CaretApproach::Reaction PointerRest::style(CatState state, bool napping, double roll, double distance,
                                           double catWidth) {
    const bool lively = state == CatState::idle || state == CatState::walk || state == CatState::stretch ||
                        state == CatState::happy;
    if (!napping && lively && distance <= 2 * catWidth && roll < 0.5) return CaretApproach::Reaction::hop;
    return CaretApproach::Reaction::walk;
}

}  // namespace whiskerly
