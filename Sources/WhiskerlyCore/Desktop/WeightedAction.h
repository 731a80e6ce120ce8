#pragma once

#include "CatPacks/CatState.h"
#include "Platform/ClosedRange.h"

namespace whiskerly {

// One row of the cat's own choices: how likely, and for how long.
struct WeightedAction {
    CatState state = CatState::idle;
    double weight = 0;
    ClosedRange<double> durationRange{0, 0};  // seconds
    bool operator==(const WeightedAction&) const = default;
};

}  // namespace whiskerly
