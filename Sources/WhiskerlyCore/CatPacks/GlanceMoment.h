#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace whiskerly {

// A short moment in which the cat looks at the viewer, cut out of a clip's frames: the first
// run of frames that are neither the resting frame nor a blink, with its most frequent frame
// held.
namespace GlanceMoment {

inline constexpr double hold = 2;

struct Step {
    int index = 0;       // position in the clip's frame list
    double seconds = 0;  // how long that frame shows
    bool operator==(const Step&) const = default;
};

// None when the clip has no such run or no usable rate; otherwise never empty.
std::optional<std::vector<Step>> plan(const std::vector<QString>& frames, double fps, double holdSeconds = hold);
double duration(const std::vector<Step>& steps);

}  // namespace GlanceMoment
}  // namespace whiskerly
