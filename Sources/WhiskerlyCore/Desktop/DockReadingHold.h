#pragma once

#include "Desktop/DockGeometry.h"

#include <optional>

namespace whiskerly {

// Keeps the last good Dock reading for up to a second, so a reading that fails for a moment
// does not drop the cat off a Dock that only blinked. Time is the caller's, in seconds.
struct DockReadingHold {
    struct Reading {
        double time = 0;
        DockGeometry geometry;
        bool operator==(const Reading&) const = default;
    };

    static constexpr double holdLimit = 1;

    std::optional<Reading> lastGood;

    // A reading is kept and returned; none returns the kept one while it is at most
    // `holdLimit` old, else forgets it.
    std::optional<DockGeometry> resolve(const std::optional<DockGeometry>& reading, double at);
    void reset() { lastGood.reset(); }

    bool operator==(const DockReadingHold&) const = default;
};

}  // namespace whiskerly
