/*
 * Finds where the cat can be put down. The two nearest searches ask each surface for the range of
 * centres that fits the cat's width, skip it when there is none, clamp the wanted x into the range
 * and keep the closest result. jumpDownPlacement runs the floor search twice, over the whole list
 * and over the floors ahead, then weighs the two answers. Nothing is kept between calls, so list
 * order settles the remaining ties.
 */
#include "Desktop/SurfacePlacement.h"

#include <cmath>

namespace whiskerly {

std::optional<SurfacePlacement> nearestFloorPlacement(const std::vector<Surface>& surfaces, double toCenterX,
                                                      double catWidth) {
    if (!std::isfinite(toCenterX)) return std::nullopt;
    std::optional<SurfacePlacement> best;
    double bestDistance = 0;
    for (const auto& surface : surfaces) {
        if (surface.kind != SurfaceKind::screenBottom) continue;
        const auto range = surface.walkableRange(catWidth);
        if (!range) continue;
        const double centerX = range->clamp(toCenterX);
        const double distance = std::abs(centerX - toCenterX);
        if (!best || distance < bestDistance) {
            best = SurfacePlacement{surface, centerX};
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<SurfacePlacement> nearestPlacement(const std::vector<Surface>& surfaces, double toFootX, double footY,
                                                 double catWidth) {
    if (!std::isfinite(toFootX) || !std::isfinite(footY)) return std::nullopt;
    std::optional<SurfacePlacement> best;
    double bestDistance = 0;
    for (const auto& surface : surfaces) {
        if (surface.kind != SurfaceKind::screenBottom && surface.kind != SurfaceKind::dockTop) continue;
        const auto range = surface.walkableRange(catWidth);
        if (!range) continue;
        const double centerX = range->clamp(toFootX);
        const double dx = centerX - toFootX, dy = surface.y - footY;
        const double distance = std::sqrt(dx * dx + dy * dy);
        // `best` is tested because bestDistance starts at 0, which a first surface right under the
        // point would equal. A floor found before the Dock top needs no such rule: the strict
        // comparison keeps it.
        const bool floorOverDock = distance == bestDistance && surface.kind == SurfaceKind::screenBottom &&
                                   best && best->surface.kind == SurfaceKind::dockTop;
        if (!best || distance < bestDistance || floorOverDock) {
            best = SurfacePlacement{surface, centerX};
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<SurfacePlacement> jumpDownPlacement(const std::vector<Surface>& surfaces, double fromCenterX,
                                                  double heading, double catWidth) {
    const auto nearest = nearestFloorPlacement(surfaces, fromCenterX, catWidth);
    if (!nearest) return std::nullopt;
    std::vector<Surface> ahead;
    for (const auto& surface : surfaces) {
        if (surface.kind != SurfaceKind::screenBottom) continue;
        // Only a floor that starts at or beyond the cat's centre counts as ahead; one that spans
        // it does not. A heading of 0 is taken as left.
        if (heading > 0 ? surface.minX >= fromCenterX : surface.maxX <= fromCenterX) ahead.push_back(surface);
    }
    const auto aheadBest = nearestFloorPlacement(ahead, fromCenterX, catWidth);
    // With catWidth 80, a start at 500 and the nearest floor position at 470, the floor ahead is
    // taken up to 40 + 30 = 70 away, so 570 wins and 571 loses.
    if (aheadBest &&
        std::abs(aheadBest->centerX - fromCenterX) <= catWidth / 2 + std::abs(nearest->centerX - fromCenterX))
        return aheadBest;
    return nearest;
}

std::optional<Surface> firstFittingDock(const std::vector<Surface>& surfaces, double catWidth) {
    for (const Surface& s : surfaces)
        if (s.kind == SurfaceKind::dockTop && s.isValid(catWidth)) return s;
    return std::nullopt;
}

}  // namespace whiskerly
