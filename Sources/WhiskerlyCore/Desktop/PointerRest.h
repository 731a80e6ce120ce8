#pragma once

#include "CatPacks/CatState.h"
#include "Desktop/CaretApproach.h"
#include "Desktop/ScreenRect.h"
#include "Platform/Date.h"

#include <optional>

namespace whiskerly {

// Notices the pointer resting on the cat long enough to mean the user wants what lies beneath.
// A visit starts when the pointer enters the cat and ends when an update finds it outside;
// within a visit the rest fires at most once.
class PointerRest {
public:
    static constexpr double defaultRestDuration = 1;

    explicit PointerRest(double restDuration = defaultRestDuration) : restDuration_(restDuration) {}

    double restDuration() const { return restDuration_; }
    std::optional<Date> enteredAt() const { return enteredAt_; }
    bool fired() const { return fired_; }

    // True exactly once per visit, when the pointer has stayed on the cat (edges included) for
    // the rest duration.
    bool update(ScreenPoint pointer, const ScreenRect& cat, Date now);
    // The cat was clicked: no rest fires until the pointer leaves and comes back.
    void clicked() { fired_ = true; }

    // A hop about half of the time for a short move of an awake cat that is idle, walking,
    // stretching or happy; otherwise a walk. `roll` is uniform in [0, 1).
    static CaretApproach::Reaction style(CatState state, bool napping, double roll, double distance,
                                         double catWidth);

    bool operator==(const PointerRest&) const = default;

private:
    double restDuration_;
    std::optional<Date> enteredAt_;
    bool fired_ = false;
};

}  // namespace whiskerly
