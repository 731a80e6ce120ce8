/*
 * Splits a span of the day into coloured-bar pieces by intersecting it with three fixed bands. A
 * span crossing midnight is first cut into two ranges, so each piece lies within one day.
 */
#include "Settings/DaySegments.h"

#include <algorithm>
#include <array>
#include <utility>

namespace whiskerly::DaySegments {

std::vector<Segment> of(double startMinute, double endMinute) {
    struct BandRange {
        double start;
        double end;
        Band band;
    };
    static constexpr std::array<BandRange, 3> bands{
        {{0, 360, Band::night}, {360, 1080, Band::day}, {1080, dayLength, Band::night}}};
    std::vector<std::pair<double, double>> ranges;
    // 22:00 to 07:00 (1320, 420) gives 120 night minutes from 1320, then 360 night from 0 and 60
    // day from 360. Equal ends cover the whole day.
    if (endMinute > startMinute)
        ranges.emplace_back(startMinute, endMinute);
    else
        ranges = {{startMinute, dayLength}, {0, endMinute}};
    std::vector<Segment> segments;
    for (const auto& [from, to] : ranges)
        for (const auto& band : bands) {
            const double lo = std::max(from, band.start);
            const double hi = std::min(to, band.end);
            // Drops empty overlaps, such as the morning range when the end is exactly midnight
            // (0).
            if (lo < hi) segments.push_back({lo, hi - lo, band.band});
        }
    return segments;
}

}  // namespace whiskerly::DaySegments
