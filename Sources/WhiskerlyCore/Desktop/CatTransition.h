#pragma once

#include "CatPacks/CatState.h"

namespace whiskerly {

// A change of the cat's pose, for the panel to show: the new clip, and a walk or jump when moving.
struct CatTransition {
    CatState from = CatState::idle;
    CatState to = CatState::idle;
    bool isMovement = false;
    double plannedDuration = 0;  // seconds; infinite for a pose without end
    bool operator==(const CatTransition&) const = default;
};

}  // namespace whiskerly
