/*
 * Puts the cat at rest on a surface and answers questions about where it is from the same surface
 * lists. Placement on a screen prefers a floor, then a Dock, then a bare corner of the screen; the
 * later check moves the cat only when it is off its spot, and falls back to that placement when
 * nothing fits. Surface kind and origin are written to the panel together, and lastPlacedScreenID
 * remembers the screen for the next placement.
 */
#include "Desktop/PanelPlacement.h"

#include "Desktop/MoverPanel.h"
#include "Desktop/ScreenRect.h"

#include <algorithm>
#include <cmath>

namespace whiskerly {

void PanelPlacement::placeAtStart(const std::optional<ScreenInfo>& screen) {
    const auto target = screen ? screen : panel_.screenGeometry().primaryScreen();
    if (target) placeOnBottomFloor(*target);
}

void PanelPlacement::placeOnBottomFloor(const ScreenInfo& screen) {
    // A window that is not on screen has no screen of its own: at launch, before the first
    // placement, the cat arrives as on a new screen.
    const auto own = panel_.isShowing() ? panel_.currentScreen() : std::nullopt;
    const std::optional<QString> ownID = own ? std::optional<QString>(own->id) : panel_.lastPlacedScreenID;
    const bool sameScreen = ownID == screen.id;
    // A movement still running would carry the cat away from the origin set below.
    panel_.movement().cancelMovement();
    // Holds for the last branch, where no surface is found; a found placement overwrites it.
    panel_.currentSurfaceKind = SurfaceKind::screenBottom;
    const double box = panel_.boxSize();
    // On the same screen the cat keeps its x. On a new one starting at 0, a box of 80 gives centre
    // 40 + 40 = 80, so its left edge stands at 40.
    const double wantedX = sameScreen ? panel_.midX() : screen.frame.minX() + arrivalInset + box / 2;
    const auto surfaces = panel_.surfaces(screen.id);
    auto placement = nearestFloorPlacement(surfaces, wantedX, box);
    if (!placement) placement = dockFallback(surfaces, wantedX);
    if (placement) {
        panel_.currentSurfaceKind = placement->surface.kind;
        panel_.setOrigin({placement->centerX - box / 2, placement->surface.y});
    } else {
        const Rect& f = screen.frame;
        // Keeps the box inside a screen barely wider than itself: with width 1000 and box 980 the
        // left edge is 20, not 40.
        panel_.setOrigin({std::min(f.maxX() - box, f.minX() + arrivalInset), std::min(f.maxY() - box, f.minY())});
    }
    panel_.lastPlacedScreenID = screen.id;
}

void PanelPlacement::revalidatePlacement(const ScreenInfo& screen) {
    panel_.lastPlacedScreenID = screen.id;
    // A moving cat is left alone, but the screen has been recorded already.
    if (panel_.isMoving()) return;
    const double box = panel_.boxSize();
    const auto placement = nearestPlacement(settleSurfaces(panel_.surfaces(screen.id)), panel_.midX(), panel_.minY(), box);
    if (!placement) {
        // This route looks at the unfiltered surfaces, so it can still end on a Dock when there is
        // no floor, even with perching off.
        placeOnBottomFloor(screen);
        return;
    }
    // Being off by 0.4 in both directions leaves the cat untouched, which avoids tiny corrections;
    // 0.6 in either one moves it.
    if (std::abs(placement->centerX - panel_.midX()) > tolerance ||
        std::abs(placement->surface.y - panel_.minY()) > tolerance)
        stand(*placement);
}

void PanelPlacement::stand(const SurfacePlacement& placement) {
    panel_.currentSurfaceKind = placement.surface.kind;
    panel_.setOrigin({placement.centerX - panel_.boxSize() / 2, placement.surface.y});
}

std::vector<Surface> PanelPlacement::settleSurfaces(std::vector<Surface> surfaces) const {
    if (panel_.dockPerchingEnabled || panel_.currentSurfaceKind == SurfaceKind::dockTop) return surfaces;
    std::erase_if(surfaces, [](const Surface& s) { return s.kind == SurfaceKind::dockTop; });
    return surfaces;
}

std::optional<SurfacePlacement> PanelPlacement::dockFallback(const std::vector<Surface>& surfaces,
                                                             double wantedX) const {
    const auto dock = firstFittingDock(surfaces, panel_.boxSize());
    // A centre that is not a number would pass through the clamp and end up in the origin.
    if (!dock || !std::isfinite(wantedX)) return std::nullopt;
    // The dereference relies on the Dock having been picked for this same box size, so that it has
    // a walkable range.
    return SurfacePlacement{*dock, dock->walkableRange(panel_.boxSize())->clamp(wantedX)};
}

std::optional<Rect> PanelPlacement::currentScreenFrame() const {
    // One point above the cat's feet, so that a cat standing on the screen's lower edge is tested
    // inside the screen.
    if (const auto screen = panel_.screenGeometry().screenContaining({panel_.midX(), panel_.minY() + 1}))
        return screen->frame;
    return std::nullopt;
}

bool PanelPlacement::isOnDock(Point point) const {
    const auto screen = panel_.screenGeometry().screenContaining(point);
    if (!screen) return false;
    const auto surfaces = panel_.surfaces(screen->id);
    return std::any_of(surfaces.begin(), surfaces.end(), [&](const Surface& s) {
        // Both ends count, and so does any height up to the top: with a top at 70, y 70 is on the
        // Dock and y 71 is not.
        return s.kind == SurfaceKind::dockTop && s.minX <= point.x && point.x <= s.maxX && s.y >= point.y;
    });
}

std::optional<CatPanel::OutOfTheWaySurfaces> PanelPlacement::surfacesForOutOfTheWay() const {
    const auto screen = panel_.currentScreen();
    if (!screen) return std::nullopt;
    const auto surfaces = panel_.surfaces(screen->id);
    const double box = panel_.boxSize();
    std::optional<Surface> current;
    if (panel_.currentSurfaceKind == SurfaceKind::dockTop) {
        current = firstFittingDock(surfaces, box);
    } else if (const auto floor = nearestFloorPlacement(surfaces, panel_.midX(), box)) {
        current = floor->surface;
    }
    if (!current) return std::nullopt;
    CatPanel::OutOfTheWaySurfaces result{*current, {}};
    for (const Surface& s : surfaces)
        if (!(s == *current)) result.others.push_back(s);
    return result;
}

bool PanelPlacement::canHopDown(const ScreenInfo& to) const {
    // A full-width bottom panel leaves no floor: the cat would walk to its end and back.
    if (!nearestFloorPlacement(panel_.surfaces(to.id), panel_.midX(), panel_.boxSize())) return false;
    if (panel_.currentSurfaceKind == SurfaceKind::dockTop) return true;
    // From a floor only another screen makes sense as a target; without a current screen the
    // answer is no.
    const auto screen = panel_.currentScreen();
    return screen && screen->id != to.id;
}

std::vector<ScreenRect> PanelPlacement::screenRects() const {
    std::vector<ScreenRect> rects;
    for (const ScreenInfo& screen : panel_.screenGeometry().screens())
        rects.push_back({screen.frame.minX(), screen.frame.minY(), screen.frame.maxX(), screen.frame.maxY()});
    return rects;
}

}  // namespace whiskerly
