#pragma once

#include <vector>

namespace whiskerly {

// When a spotlighted section's outline fades in and out, in seconds from the moment the
// section became the target: three flashes, or one held longer under Reduce Motion.
namespace SpotlightFlash {

inline constexpr double fadeSeconds = 0.25;

struct Step {
    double at = 0;
    bool on = false;
    bool operator==(const Step&) const = default;
};

struct Plan {
    std::vector<Step> steps;
    double end = 0;
    bool operator==(const Plan&) const = default;
};

Plan plan(bool reduceMotion);

}  // namespace SpotlightFlash

}  // namespace whiskerly
