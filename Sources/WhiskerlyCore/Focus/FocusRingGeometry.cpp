/*
 * Turns minutes into the arcs of a ring: FocusCycle supplies the shares, and each share is then
 * trimmed at both ends by one round cap and half a gap.
 */
#include "Focus/FocusRingGeometry.h"

#include "Focus/FocusCycle.h"

#include <algorithm>
#include <numbers>

namespace whiskerly::FocusRingGeometry {

double radius(double width, double height, double lineWidth) {
    return std::max(std::min(width, height) / 2 - lineWidth / 2, 1.0);
}

// The two caps together take one line width, so a segment at this share still shows 4 points: with
// a line width of 8 it takes 4 + 3 + 8 = 15 points of the circumference.
double minimumShare(double radius, double lineWidth) {
    return (visiblePoints + gapPoints + lineWidth) / (2 * std::numbers::pi * radius);
}

std::vector<Arc> arcs(const std::vector<int>& minutes, double radius, double lineWidth) {
    std::vector<Arc> result;
    if (minutes.empty()) return result;
    const double circumference = 2 * std::numbers::pi * radius;
    const double cap = (lineWidth / 2) / circumference;
    const double gap = gapPoints / circumference;
    const std::vector<double> shares = FocusCycle::shares(minutes, minimumShare(radius, lineWidth));
    result.reserve(shares.size());
    double before = 0;
    for (const double share : shares) {
        const double start = before + cap + gap / 2;
        // A share too small for its caps and gap becomes a zero-length arc at start.
        const double end = std::max(start, before + share - cap - gap / 2);
        result.push_back({start, end, end - start});
        before += share;
    }
    return result;
}

}  // namespace whiskerly::FocusRingGeometry
