#pragma once

#include <array>
#include <vector>

namespace whiskerly {

// Turns per-frame durations into a fixed-rate clip in which each frame is shown a whole
// number of times, for tools that import animations.
namespace CatPackTiming {

inline constexpr std::array<double, 9> candidateFPS{24, 20, 12, 10, 8, 6, 4, 2, 1.25};

struct Timing {
    double fps = 1;
    std::vector<int> repeats;  // one per input frame
    bool operator==(const Timing&) const = default;
};

// The candidate rate whose total length comes closest to the durations' total; on a tie
// (within 1e-9) the lower rate.
Timing convert(const std::vector<int>& durationsMs);

}  // namespace CatPackTiming
}  // namespace whiskerly
