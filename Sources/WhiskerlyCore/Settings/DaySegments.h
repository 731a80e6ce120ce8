#pragma once

#include <vector>

namespace whiskerly {

// A working day's hours cut along the day's three fixed bands (night before 06:00, day to
// 18:00, evening after), for drawing on a 24-hour bar. Minutes after midnight.
namespace DaySegments {

inline constexpr double dayLength = 1440;

enum class Band { night, day };

struct Segment {
    double start = 0;
    double length = 0;
    Band band = Band::day;
    bool operator==(const Segment&) const = default;
};

// The hours from `startMinute` to `endMinute`; an end not after the start runs past midnight
// (the evening part first, then the morning).
std::vector<Segment> of(double startMinute, double endMinute);

}  // namespace DaySegments

}  // namespace whiskerly
