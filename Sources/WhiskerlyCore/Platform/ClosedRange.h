#pragma once

#include <algorithm>

namespace whiskerly {

// An inclusive range of values, as the settings bounds are given.
template <typename T>
struct ClosedRange {
    T lowerBound;
    T upperBound;

    constexpr bool contains(T value) const { return value >= lowerBound && value <= upperBound; }
    constexpr T clamp(T value) const { return std::clamp(value, lowerBound, upperBound); }
    constexpr bool operator==(const ClosedRange&) const = default;
};

}  // namespace whiskerly
