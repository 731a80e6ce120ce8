#pragma once

#include "CatPacks/AppearStyle.h"

#include <optional>
#include <vector>

namespace whiskerly {

// The keyframes and travel of the cat's entrances and exits.
namespace AppearMotion {

struct Step {
    double time = 0;  // seconds from the start
    double scaleX = 1;
    double scaleY = 1;
    double lift = 0;  // upward, as a fraction of the view's height
    bool operator==(const Step&) const = default;
};

struct Travel {
    double distance = 0;  // a fraction of the panel's width
    double start = 0;     // seconds of delay
    double duration = 0;  // seconds
    bool operator==(const Travel&) const = default;
};

std::vector<Step> steps(AppearStyle style, bool appearing);
std::optional<Travel> travel(AppearStyle style, bool appearing);

}  // namespace AppearMotion
}  // namespace whiskerly
