/*
 * Decides how the cat follows the Dock and hands the result to the panel's movement engine. The
 * state lives in the panel: dockRideTarget reads it to propose a target, ride glides there, and
 * the ride-in-flight flag holds back further targets until that glide completes. Drops start their
 * movement here too, while planWalkOffDock only records heading, pace and a flag and returns a
 * duration.
 */
#include "Desktop/PanelDockRide.h"

#include "CatPacks/WalkSpeed.h"
#include "Desktop/MoverPanel.h"
#include "Desktop/SurfacePlacement.h"
#include "Desktop/WalkPlanner.h"

#include <algorithm>
#include <cmath>

namespace whiskerly {

std::optional<DockRideTarget> PanelDockRide::dockRideTarget() const {
    if (panel_.isDragging || panel_.rideInFlight()) return std::nullopt;
    const auto screen = panel_.currentScreen();
    if (!screen) return std::nullopt;
    return DockRide::target(panel_.currentSurfaceKind == SurfaceKind::dockTop, panel_.midX(), panel_.minY(),
                            panel_.boxSize(), panel_.surfaces(screen->id), panel_.dockPerchingEnabled,
                            panel_.isMoving());
}

void PanelDockRide::ride(const DockRideTarget& target) {
    panel_.setSpriteSpeed(1);
    MovementEngine::Movement glide;
    glide.duration = rideSeconds;
    // Targets give the cat's centre, movements the box's left edge: with a box of 100, a centre of
    // 500 becomes x 450.
    glide.to = {target.centerX - panel_.boxSize() / 2, target.y};
    MoverPanel* panel = &panel_;
    const SurfaceKind kind = target.kind;
    // The surface kind changes only on arrival, so until then the panel still reports the surface
    // the glide started from.
    glide.completion = [panel, kind] {
        panel->currentSurfaceKind = kind;
        panel->movement().setRideInFlight(false);
    };
    panel_.movement().animateMovement(std::move(glide));
    // Starting a movement clears the flag, so it is set afterwards.
    panel_.movement().setRideInFlight(true);
}

void PanelDockRide::dropToFloor(double duration, std::function<void()> completion) {
    const auto screen = panel_.screenOrMain();
    const double box = panel_.boxSize();
    const auto placement =
        screen ? nearestFloorPlacement(panel_.surfaces(screen->id), panel_.midX(), box) : std::nullopt;
    if (!placement) {
        panel_.settleWalkCycle();
        return;
    }
    // Unlike a ride, a drop counts as on the floor from its start.
    panel_.currentSurfaceKind = SurfaceKind::screenBottom;
    panel_.setSpriteSpeed(1);
    MovementEngine::Movement drop;
    drop.duration = duration;
    drop.to = {placement->centerX - box / 2, placement->surface.y};
    drop.revalidateAtEnd = true;
    drop.completion = std::move(completion);
    panel_.movement().animateMovement(std::move(drop));
}

std::optional<double> PanelDockRide::planWalkOffDock(const ScreenInfo& screen, double pace) {
    if (panel_.currentSurfaceKind != SurfaceKind::dockTop || panel_.isDragging) return std::nullopt;
    const auto own = panel_.currentScreen();
    if (!own || own->id != screen.id) return std::nullopt;
    const double box = panel_.boxSize();
    const auto surfaces = panel_.surfaces(screen.id);
    const auto dock = firstFittingDock(surfaces, box);
    if (!dock) return std::nullopt;
    const double x = panel_.midX();
    panel_.heading = WalkPlanner::nearestEndHeading(x, *dock, surfaces, box);
    panel_.walkingOffDock = true;
    panel_.nextWalkPace = pace;
    // The centre stops half a box inside the edge, so the cat still stands fully on the Dock.
    const double end = panel_.heading > 0 ? dock->maxX - box / 2 : dock->minX + box / 2;
    const double speed = panel_.strideMatchedWalkSpeed().value_or(WalkSpeed::fallbackSpeed);
    // With pace 1 and speed 50, 300 points take 300 / 30 + 0.6 = 10.6 seconds; 10 points give
    // 0.93, raised to 1.
    return std::max(std::abs(end - x) / (pace * speed * 0.6) + 0.6, 1.0);
}

bool PanelDockRide::isIdleOnDockWithPerchingOff() const {
    return !panel_.dockPerchingEnabled && panel_.currentSurfaceKind == SurfaceKind::dockTop && !panel_.isMoving() &&
           !panel_.rideInFlight() && !panel_.isDragging;
}

}  // namespace whiskerly
