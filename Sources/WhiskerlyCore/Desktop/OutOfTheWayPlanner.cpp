/*
 * Chooses a move that takes the cat's box off the given rectangles. plan measures the cat, stops
 * when its padded box overlaps nothing, and then tries one surface after another through
 * plannerClearSpot. That search tests a few candidate centres per surface instead of scanning the
 * line. If it finds nothing, a cat that is not on the Dock top may still walk to the less covered
 * end of its surface.
 */
#include "Desktop/OutOfTheWayPlanner.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace whiskerly::OutOfTheWayPlanner {

namespace {

// The summed area the box shares with the rectangles to keep clear.
double plannerOverlap(const std::vector<ScreenRect>& area, const ScreenRect& box) {
    // Where rectangles of the area overlap each other, the shared part counts once for each of
    // them.
    double total = 0;
    for (const ScreenRect& r : area) {
        const double w = std::max(0.0, std::min(r.maxX, box.maxX) - std::max(r.minX, box.minX));
        const double h = std::max(0.0, std::min(r.maxY, box.maxY) - std::max(r.minY, box.minY));
        total += w * h;
    }
    return total;
}

// Measurements taken once in plan: w and h are the size of the cat's box, hw half its width, cx
// its centre x and margin the clearance around it.
struct PlannerCat {
    double w, hw, h, cx, margin;
};

// Centre positions that keep the whole cat on a surface. Equal bounds count as empty, so a surface
// exactly as wide as the cat is not used.
struct PlannerRange {
    double lo, hi;
    bool empty() const { return lo >= hi; }
};

PlannerRange plannerWalkable(const Surface& s, const PlannerCat& cat) { return {s.minX + cat.hw, s.maxX - cat.hw}; }

std::optional<double> plannerClearSpot(const Surface& s, double x0, const std::vector<ScreenRect>& area,
                                       const PlannerCat& cat) {
    const PlannerRange range = plannerWalkable(s, cat);
    if (range.empty()) return std::nullopt;
    std::vector<double> candidates{range.lo, range.hi};
    for (const ScreenRect& r : area) {
        // The extra 1 leaves the padded box a point beyond the rectangle. With a cat 100 wide, a
        // margin of 25 and a rectangle from 400 to 500, the candidates are 324 and 576.
        candidates.push_back(r.minX - cat.hw - cat.margin - 1);
        candidates.push_back(r.maxX + cat.hw + cat.margin + 1);
    }
    std::optional<double> left;
    std::optional<double> right;
    for (double x : candidates) {
        // Clamping can push a candidate back onto a rectangle, so the overlap is tested
        // afterwards, and against the whole area.
        x = std::min(std::max(x, range.lo), range.hi);
        const ScreenRect box{x - cat.hw - cat.margin, s.y - cat.margin, x + cat.hw + cat.margin,
                             s.y + cat.h + cat.margin};
        if (plannerOverlap(area, box) != 0) continue;
        // Keeps the clear spot nearest to x0 on each side; one exactly at x0 counts for both.
        if (x <= x0 && (!left || x > *left)) left = x;
        if (x >= x0 && (!right || x < *right)) right = x;
    }
    if (!left) return right;
    if (!right) return left;
    // With both sides clear, the cat leaves on the side of the area's middle where it already is.
    // front() needs a non-empty area, which plan ensures by returning early.
    double minX = area.front().minX;
    double maxX = area.front().maxX;
    for (const ScreenRect& r : area) {
        minX = std::min(minX, r.minX);
        maxX = std::max(maxX, r.maxX);
    }
    const double areaCentre = (minX + maxX) / 2;
    if (x0 < areaCentre) return left;
    if (x0 > areaCentre) return right;
    // Exactly in the middle, the side with more room wins, and the right one when both are equal.
    return x0 - range.lo <= range.hi - x0 ? right : left;
}

double plannerDistanceToRange(double x, const PlannerRange& range) {
    if (x < range.lo) return range.lo - x;
    if (x > range.hi) return x - range.hi;
    return 0;
}

}  // namespace

OutOfTheWayMove plan(const ScreenRect& c, const std::vector<ScreenRect>& area, const Surface& surface,
                     const std::vector<Surface>& others, bool perching) {
    if (area.empty()) return OutOfTheWayMove::stay();
    PlannerCat cat;
    cat.w = c.maxX - c.minX;
    cat.hw = cat.w / 2;
    cat.h = c.maxY - c.minY;
    cat.cx = (c.minX + c.maxX) / 2;
    cat.margin = marginShare * cat.w;

    const ScreenRect padded{c.minX - cat.margin, c.minY - cat.margin, c.maxX + cat.margin, c.maxY + cat.margin};
    // Boxes that only touch share no area, so the cat stays.
    if (plannerOverlap(area, padded) <= 0) return OutOfTheWayMove::stay();

    if (const auto x = plannerClearSpot(surface, cat.cx, area, cat)) return OutOfTheWayMove::walk(*x);

    std::vector<const Surface*> floors;
    for (const Surface& s : others)
        if (s.kind == SurfaceKind::screenBottom && !plannerWalkable(s, cat).empty()) floors.push_back(&s);

    if (surface.kind == SurfaceKind::dockTop) {
        // The stable sort keeps floors at equal distance in the order they were given.
        std::stable_sort(floors.begin(), floors.end(), [&](const Surface* a, const Surface* b) {
            return plannerDistanceToRange(cat.cx, plannerWalkable(*a, cat)) <
                   plannerDistanceToRange(cat.cx, plannerWalkable(*b, cat));
        });
        for (const Surface* floor : floors) {
            const PlannerRange range = plannerWalkable(*floor, cat);
            // The search on a floor starts from the centre nearest to the cat that fits there.
            const double start = std::min(std::max(cat.cx, range.lo), range.hi);
            if (const auto x = plannerClearSpot(*floor, start, area, cat)) return OutOfTheWayMove::jumpDown(*x);
        }
        // From the Dock top there is no fallback to a less covered end.
        return OutOfTheWayMove::stay();
    }

    if (perching) {
        const auto dock = std::find_if(others.begin(), others.end(), [&](const Surface& s) {
            return s.kind == SurfaceKind::dockTop && !plannerWalkable(s, cat).empty();
        });
        if (dock != others.end())
            if (const auto x = plannerClearSpot(*dock, cat.cx, area, cat)) return OutOfTheWayMove::jumpUp(*x);
    }

    // Nowhere clear: the end of the surface that covers the least, when that helps.
    const PlannerRange range = plannerWalkable(surface, cat);
    if (range.empty()) return OutOfTheWayMove::stay();
    // Measured without the margin, unlike the search above: only what the cat itself covers counts
    // here.
    const auto standing = [&](double x) {
        return plannerOverlap(area, ScreenRect{x - cat.hw, surface.y, x + cat.hw, surface.y + cat.h});
    };
    // On a tie the left end is taken.
    const double end = standing(range.hi) < standing(range.lo) ? range.hi : range.lo;
    // Needs both a real gain and more than 1 point of travel, so a cat already at the better end
    // is not sent walking again.
    if (standing(end) < standing(cat.cx) && std::abs(end - cat.cx) > 1) return OutOfTheWayMove::walk(end);
    return OutOfTheWayMove::stay();
}

}  // namespace whiskerly::OutOfTheWayPlanner
