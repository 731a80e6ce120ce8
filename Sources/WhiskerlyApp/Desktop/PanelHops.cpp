/*
 * Turns hop requests into arced movements or, for the vanishing hop, into a move made while the
 * cat is hidden. The autonomous, surface-changing and along-surface jumps pick a target from the
 * current screen's surfaces, record the surface kind on the panel and end in leap, which hands the
 * movement to the engine. The vanishing hop sets the origin directly and holds the panel's
 * hopInFlight flag until its fade or timer ends. Targets are planned as centres, but movements and
 * origins take the left edge, hence the repeated subtraction of half a box.
 */
#include "Desktop/PanelHops.h"

#include "Desktop/HopPlanner.h"
#include "Desktop/MoverPanel.h"
#include "Desktop/SurfacePlacement.h"

#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

// The out parameter lets callers tell a missing screen from a screen without surfaces, since both
// give an empty list.
std::vector<Surface> panelSurfaces(const MoverPanel& panel, std::optional<ScreenInfo>& screen) {
    screen = panel.screenOrMain();
    return screen ? panel.surfaces(screen->id) : std::vector<Surface>{};
}

}  // namespace

void PanelHops::leap(Point to, double duration, bool revalidate) {
    panel_.setSpriteSpeed(1);
    MovementEngine::Movement movement;
    movement.duration = duration;
    movement.to = to;
    // The arc grows with the cat: a box of 100 points rises 30.
    movement.arcHeight = arcPerBox * panel_.boxSize();
    movement.revalidateAtEnd = revalidate;
    panel_.movement().animateMovement(std::move(movement));
}

void PanelHops::jump(double duration) {
    panel_.walkingOffDock = false;
    std::optional<ScreenInfo> screen;
    const auto surfaces = panelSurfaces(panel_, screen);
    if (!screen) return;
    // Anything other than a Dock top is planned as floor.
    const SurfaceKind on =
        panel_.currentSurfaceKind == SurfaceKind::dockTop ? SurfaceKind::dockTop : SurfaceKind::screenBottom;
    const auto hop =
        HopPlanner::plan(panel_.midX(), panel_.heading, panel_.boxSize(), on, surfaces, panel_.dockPerchingEnabled);
    if (hop) {
        const auto landing = std::find_if(surfaces.begin(), surfaces.end(), [&](const Surface& s) {
            // One point of slack at both ends lets a centre planned right at an end still match: a
            // surface ending at 500 accepts 500.8.
            return s.kind == hop->kind && s.minX - 1 <= hop->centerX && hop->centerX <= s.maxX + 1;
        });
        if (landing != surfaces.end()) {
            hopTo(hop->centerX, hop->heading, *landing, duration);
            return;
        }
    }
    // Reached without a plan and also when no surface matches the planned landing.
    panel_.movement().cancelMovement();
}

void PanelHops::hopTo(double centerX, double heading, const Surface& surface, double duration) {
    panel_.walkingOffDock = false;
    panel_.heading = heading;
    panel_.faceHeading(heading);
    // Set before the movement starts, so during the flight the panel already counts as being on
    // the target surface.
    panel_.currentSurfaceKind = surface.kind;
    // Centre 300 with a box of 80 gives a left edge of 260. Only landings off the Dock ask for a
    // placement check at the end.
    leap({centerX - panel_.boxSize() / 2, surface.y}, duration, surface.kind != SurfaceKind::dockTop);
}

void PanelHops::hopAlong(double toCenterX, double duration) {
    std::optional<ScreenInfo> screen;
    const auto surfaces = panelSurfaces(panel_, screen);
    if (!screen) return;
    const SurfaceKind kind =
        panel_.currentSurfaceKind == SurfaceKind::dockTop ? SurfaceKind::dockTop : SurfaceKind::screenBottom;
    auto surface = std::find_if(surfaces.begin(), surfaces.end(), [&](const Surface& s) {
        return s.kind == kind && s.minX - 1 <= toCenterX && toCenterX <= s.maxX + 1;
    });
    // When no surface of this kind spans the target, the first of the kind supplies the height.
    if (surface == surfaces.end())
        surface = std::find_if(surfaces.begin(), surfaces.end(), [&](const Surface& s) { return s.kind == kind; });
    if (surface == surfaces.end()) return;
    hopTo(toCenterX, toCenterX >= panel_.midX() ? 1 : -1, *surface, duration);
}

void PanelHops::changeSurfaceJump(double duration) {
    panel_.walkingOffDock = false;
    std::optional<ScreenInfo> screen;
    const auto surfaces = panelSurfaces(panel_, screen);
    if (!screen) return;
    const double box = panel_.boxSize();
    if (panel_.currentSurfaceKind == SurfaceKind::dockTop) {
        const auto floor = jumpDownPlacement(surfaces, panel_.midX(), panel_.heading, box);
        if (!floor) {
            panel_.movement().cancelMovement();
            return;
        }
        panel_.currentSurfaceKind = SurfaceKind::screenBottom;
        faceTowardJump(floor->centerX);
        leap({floor->centerX - box / 2, floor->surface.y}, duration, true);
        return;
    }
    const auto dock = std::find_if(surfaces.begin(), surfaces.end(),
                                   [](const Surface& s) { return s.kind == SurfaceKind::dockTop; });
    // A missing Dock and a Dock without a walkable range for this box are handled alike: the cat
    // stays.
    const auto range = dock == surfaces.end() ? std::nullopt : dock->walkableRange(box);
    if (!range) {
        panel_.movement().cancelMovement();
        return;
    }
    panel_.currentSurfaceKind = SurfaceKind::dockTop;
    // With a range of 200 to 600, a cat at 150 jumps to 200, while one at 400 goes straight up.
    const double target = range->clamp(panel_.midX());
    faceTowardJump(target);
    leap({target - box / 2, dock->y}, duration, false);
}

void PanelHops::faceTowardJump(double x) {
    const double mid = panel_.midX();
    // Less than half a point sideways counts as a vertical jump, which keeps the facing and the
    // heading.
    if (std::abs(x - mid) < 0.5) return;
    if (x < mid && panel_.facing() == CatFacing::right) {
        panel_.face(CatFacing::left);
        panel_.heading = -1;
    } else if (x >= mid && panel_.facing() == CatFacing::left) {
        panel_.face(CatFacing::right);
        panel_.heading = 1;
    }
}

void PanelHops::hop(double toCenterX, SurfaceKind onto) {
    const auto screen = panel_.currentScreen();
    if (!screen || panel_.isDragging || panel_.hopInFlight || panel_.rideInFlight()) return;
    const double box = panel_.boxSize();
    const auto surfaces = panel_.surfaces(screen->id);
    std::optional<Surface> landing;
    if (onto == SurfaceKind::dockTop) {
        landing = firstFittingDock(surfaces, box);
    } else if (const auto floor = nearestFloorPlacement(surfaces, toCenterX, box)) {
        landing = floor->surface;
    }
    if (!landing) return;
    // Taken only once a landing is known, so the early returns above have nothing to release. From
    // here the superseded fade, the end of the fade-in or the timer must clear it.
    panel_.hopInFlight = true;
    // The callbacks run after this method has returned and use the panel directly, so the panel
    // must still be alive then.
    MoverPanel* panel = &panel_;
    const Point origin{toCenterX - box / 2, landing->y};
    const SurfaceKind kind = landing->kind;
    auto move = [panel, origin, kind] {
        panel->movement().cancelMovement();
        panel->currentSurfaceKind = kind;
        panel->setOrigin(origin);
    };
    if (panel_.userReduceMotion) {
        // A fade of the cat's own (hidden or shown meanwhile) owns the alpha now: the hop gives
        // up where it is, and lets go of its guard either way.
        panel_.animateAlpha(0, fadeOutSeconds, [panel, move](AlphaAnimationEnd end) {
            if (end == AlphaAnimationEnd::superseded) {
                panel->hopInFlight = false;
                return;
            }
            move();
            // The guard is released however the fade-in ends.
            panel->animateAlpha(1, fadeInSeconds, [panel](AlphaAnimationEnd) { panel->hopInFlight = false; });
        });
        return;
    }
    panel_.hasMadeEntrance = true;
    // Silences the puff for leaving and arriving alike; the timer below turns the setting back on.
    panel_.setPuffEffectSound(false);
    panel_.disappear(
        [panel, move] {
            // Hidden before the move, so the cat is not seen sliding or flashing at the new place.
            panel->setAlpha(0);
            move();
            panel->appear([panel] { panel->setAlpha(1); });
        },
        {});
    // Kept in a member because a local timer would be destroyed on return and never fire. It
    // releases the guard after a fixed time, without waiting for the effects to report their end.
    restore_ = panel_.makeTimer();
    // The setting as it is then: the user may have changed it while the cat was away.
    restore_->start(vanishingHopSeconds, 0, false, [panel] {
        panel->setPuffEffectSound(panel->puffSound());
        panel->hopInFlight = false;
    });
}

}  // namespace whiskerly
