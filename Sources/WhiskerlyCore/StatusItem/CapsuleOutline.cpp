/*
 * Places points along a capsule by distance travelled, and turns a progress fraction into an index
 * among them. Both functions count in the same number of segments, so the point at the index
 * strokeEnd returns lies about that fraction of the way round.
 */
#include "StatusItem/CapsuleOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace whiskerly::CapsuleOutline {

std::vector<Point> chipOutline(const Rect& rect) {
    const double r = rect.height() / 2;
    const double s = std::max(0.0, rect.width() - 2 * r);
    const double pi = std::numbers::pi;
    const double perimeter = 2 * pi * r + 2 * s;
    std::vector<Point> points;
    points.reserve(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        const double d = perimeter * i / segments;
        if (d <= s / 2) {
            points.push_back({rect.midX() + d, rect.maxY()});
            continue;
        }
        const double e = d - s / 2;
        if (e <= pi * r) {
            // The angle falls from pi/2 to -pi/2, clockwise with y up. At zero height e is above 0
            // and skips this branch, so r never divides as 0.
            const double a = pi / 2 - e / r;
            points.push_back({rect.maxX() - r + r * std::cos(a), rect.midY() + r * std::sin(a)});
            continue;
        }
        const double e1 = e - pi * r;
        if (e1 <= s) {
            points.push_back({rect.maxX() - r - e1, rect.minY()});
            continue;
        }
        const double e2 = e1 - s;
        if (e2 <= pi * r) {
            const double a = -pi / 2 - e2 / r;
            points.push_back({rect.minX() + r + r * std::cos(a), rect.midY() + r * std::sin(a)});
            continue;
        }
        // The min keeps rounding from carrying the last point past the middle.
        points.push_back({rect.minX() + r + std::min(s / 2, e2 - pi * r), rect.maxY()});
    }
    return points;
}

int strokeEnd(double fraction) {
    // Written as a negation so that NaN also gives 0.
    if (!(fraction > 0)) return 0;
    return std::max(1, int(std::lround(std::min(fraction, 1.0) * segments)));
}

}  // namespace whiskerly::CapsuleOutline
