/*
 * Plans a sideways hop and shapes its arc. The plan finds the surface the cat stands on and clamps
 * the cat into its walkable range, then tries the heading and after it the opposite direction. In
 * each direction a full step of one cat width comes first, then a jump across to the other kind of
 * surface, then a shorter step to the end.
 */
#include "Desktop/HopPlanner.h"

#include <algorithm>
#include <cmath>

namespace whiskerly::HopPlanner {

namespace {

constexpr double hopPlannerSlack = 1;
// A jump across to the other kind of surface reaches at most this many cat widths.
constexpr double hopPlannerAcrossReach = 2.5;

double hopPlannerDistanceTo(const Surface& s, double x) {
    if (x < s.minX) return s.minX - x;
    if (x > s.maxX) return x - s.maxX;
    return 0;
}

}  // namespace

std::optional<Hop> plan(double fromCenterX, double heading, double catWidth, SurfaceKind on,
                        const std::vector<Surface>& surfaces, bool perching) {
    const double x = fromCenterX, w = catWidth;
    // Shelves are reserved: nothing stands on them yet.
    if (on == SurfaceKind::manualShelf || !std::isfinite(x) || !std::isfinite(w)) return std::nullopt;

    // A surface of the cat's kind under its centre wins at once; otherwise the nearest of that
    // kind stands in.
    const Surface* current = nullptr;
    const Surface* nearest = nullptr;
    double nearestDistance = 0;
    for (const auto& s : surfaces) {
        if (s.kind != on) continue;
        if (s.minX <= x && x <= s.maxX) {
            current = &s;
            break;
        }
        const double distance = hopPlannerDistanceTo(s, x);
        if (!nearest || distance < nearestDistance) {
            nearest = &s;
            nearestDistance = distance;
        }
    }
    if (!current) current = nearest;
    if (!current) return std::nullopt;

    // The centre keeps half a width from each end: a surface from 0 to 300 and a width of 100 give
    // 50 to 250.
    const double lo = current->minX + w / 2, hi = current->maxX - w / 2;
    if (!(lo < hi)) return std::nullopt;
    const double cx = std::clamp(x, lo, hi);

    std::optional<SurfaceKind> acrossKind;
    // Hopping up to the Dock needs perching; hopping down from it does not.
    if (current->kind == SurfaceKind::screenBottom && perching) acrossKind = SurfaceKind::dockTop;
    if (current->kind == SurfaceKind::dockTop) acrossKind = SurfaceKind::screenBottom;

    const double first = heading < 0 ? -1 : 1;
    for (const double d : {first, -first}) {
        const double along = cx + w * d;
        if (lo <= along && along <= hi) return Hop{along, on, d};

        if (acrossKind) {
            std::optional<double> landing;
            for (const auto& s : surfaces) {
                if (s.kind != *acrossKind || !s.isValid(w)) continue;
                // The slack still accepts a surface that overlaps this end by up to 1.
                const bool beyond = d > 0 ? s.minX >= current->maxX - hopPlannerSlack
                                          : s.maxX <= current->minX + hopPlannerSlack;
                if (!beyond) continue;
                const double point = d > 0 ? s.minX + w / 2 : s.maxX - w / 2;
                if (!landing || std::abs(point - cx) < std::abs(*landing - cx)) landing = point;
            }
            // From 250 on that surface, a Dock starting at 320 is landed on at 370: 120 away,
            // within the reach of 250.
            if (landing && std::abs(*landing - cx) <= hopPlannerAcrossReach * w && d * (*landing - cx) > 0)
                return Hop{*landing, *acrossKind, d};
        }

        const double end = d > 0 ? hi : lo;
        // From 180 the end at 250 is 70 away and worth a hop; from 210 it is only 40, under half a
        // width, so the other direction is tried.
        if (std::abs(end - cx) >= w / 2) return Hop{end, on, d};
    }
    return std::nullopt;
}

double arcLift(double atFraction, double height) {
    const double f = std::isnan(atFraction) ? 0 : std::clamp(atFraction, 0.0, 1.0);
    // A parabola, 0 at both ends and `height` in the middle: a quarter of the way at height 40
    // gives 30.
    return height * 4 * f * (1 - f);
}

}  // namespace whiskerly::HopPlanner
