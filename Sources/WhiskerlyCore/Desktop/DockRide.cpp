/*
 * Works out where the cat should stand after the surfaces changed. A usable Dock is weighed first:
 * a cat on it follows it, and a floor cat within its span is lifted. Without one, a Dock cat goes
 * down to the nearest floor, while a resting floor cat is moved only when its place no longer
 * fits.
 */
#include "Desktop/DockRide.h"

#include "Desktop/SurfacePlacement.h"

#include <algorithm>
#include <cmath>

namespace whiskerly::DockRide {

std::optional<DockRideTarget> target(bool onDock, double catCenterX, double catFootY, double catWidth,
                                     const std::vector<Surface>& surfaces, bool perchingEnabled, bool catIsMoving) {
    const double x = catCenterX, fy = catFootY, w = catWidth;
    if (!std::isfinite(x) || !std::isfinite(fy)) return std::nullopt;

    // The dereference of walkableRange below relies on isValid(w) having passed.
    const auto dock = std::ranges::find_if(
        surfaces, [&](const Surface& s) { return s.kind == SurfaceKind::dockTop && s.isValid(w); });
    const bool hasDock = dock != surfaces.end();
    const double cx = hasDock ? dock->walkableRange(w)->clamp(x) : x;

    if (onDock) {
        if (hasDock) {
            // A Dock top that rises from 70 to 80 under a foot at 70 differs by 10, so the cat
            // rides to 80.
            if (std::abs(dock->y - fy) > tolerance || std::abs(cx - x) > tolerance)
                return DockRideTarget{cx, dock->y, SurfaceKind::dockTop};
            return std::nullopt;
        }
        // The Dock has gone: down to the nearest floor.
        const auto floor = nearestFloorPlacement(surfaces, x, w);
        if (!floor) return std::nullopt;
        return DockRideTarget{floor->centerX, floor->surface.y, SurfaceKind::screenBottom};
    }

    // Tests the Dock's whole span, not its walkable range; a cat near the end is lifted and drawn
    // in to cx.
    if (hasDock && dock->minX <= x && x <= dock->maxX) return DockRideTarget{cx, dock->y, SurfaceKind::dockTop};
    if (catIsMoving) return std::nullopt;

    const bool overFloor = std::ranges::any_of(surfaces, [&](const Surface& s) {
        const auto range = s.kind == SurfaceKind::screenBottom ? s.walkableRange(w) : std::nullopt;
        return range && range->contains(x);
    });
    if (overFloor) {
        const auto floor = nearestFloorPlacement(surfaces, x, w);
        if (!floor || std::abs(floor->surface.y - fy) <= tolerance) return std::nullopt;
    }

    // Reached when no floor range holds the cat's centre or its height is off, so the nearest
    // surface by both x and y is sought.
    std::vector<Surface> candidates;
    for (const auto& s : surfaces)
        if (perchingEnabled || s.kind != SurfaceKind::dockTop) candidates.push_back(s);
    const auto placement = nearestPlacement(candidates, x, fy, w);
    if (!placement) return std::nullopt;
    if (std::abs(placement->centerX - x) > tolerance || std::abs(placement->surface.y - fy) > tolerance)
        return DockRideTarget{placement->centerX, placement->surface.y, placement->surface.kind};
    return std::nullopt;
}

}  // namespace whiskerly::DockRide
