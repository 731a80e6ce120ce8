/*
 * Passes each call on the cat's panel to the OverlayPanelController or to the part of it that does
 * the work, adding no decisions of its own. Poses, fades, entrances and exits go to the
 * controller, walks to the walker, jumps to the hops, floor checks to the placement and Dock
 * travel to the dock ride. Callbacks are moved along, and the flags read here are the controller's
 * own, so a change made there shows at once.
 */
#include "Desktop/OverlayCatPanel.h"

#include "CatPacks/CatRenderer.h"
#include "Desktop/OverlayPanelController.h"
#include "Desktop/OverlayWindow.h"
#include "Desktop/PanelMovers.h"

namespace whiskerly {

void OverlayCatPanel::play(CatState state) { panel_.play(state); }
void OverlayCatPanel::setRendering(bool isHidden, bool screenLocked, bool frozen) {
    panel_.setRendering(isHidden, screenLocked, frozen);
}
void OverlayCatPanel::checkRenderHealth(Date now) { panel_.checkRenderHealth(now); }
// There is one slot for this callback: setting it again replaces the earlier listener.
void OverlayCatPanel::setOnDrawingChanged(std::function<void()> callback) {
    panel_.onDrawingChanged = std::move(callback);
}

void OverlayCatPanel::show() { panel_.show(); }
// Hides the window at once, without an effect; disappear and fade are the animated ways out.
void OverlayCatPanel::orderOut() { panel_.panel().hide(); }
// The position kept in points, not the window's whole-pixel geometry, so it also shows movement
// smaller than a pixel.
Rect OverlayCatPanel::frame() const { return panel_.frame(); }
std::optional<ScreenInfo> OverlayCatPanel::currentScreen() const { return panel_.currentScreen(); }

void OverlayCatPanel::appear(std::function<void()> apply) { panel_.appear(std::move(apply)); }
void OverlayCatPanel::disappear(std::function<void()> apply, std::function<void()> atEnd) {
    panel_.disappear(std::move(apply), std::move(atEnd));
}
void OverlayCatPanel::fade(bool showing, std::function<void()> apply) { panel_.fade(showing, std::move(apply)); }

// Goes straight to the renderer and not through play, so the pose the controller remembers and
// returns to after an entrance is not replaced.
std::optional<double> OverlayCatPanel::lookAtViewer() { return panel_.renderer().lookAtViewer(); }
void OverlayCatPanel::face(CatFacing facing) { panel_.face(facing); }
bool OverlayCatPanel::hasPendingClip() const { return panel_.renderer().hasPendingClip(); }

void OverlayCatPanel::walk(double duration) { panel_.movers().walker.walk(duration); }
void OverlayCatPanel::jump(double duration) { panel_.movers().hops.jump(duration); }
std::optional<double> OverlayCatPanel::walkDuration(double toCenterX, double pace) const {
    return panel_.movers().walker.walkDuration(toCenterX, pace);
}
void OverlayCatPanel::walkTo(double centerX, double duration, double pace) {
    panel_.movers().walker.walkTo(centerX, duration, pace);
}
void OverlayCatPanel::hopAlong(double toCenterX, double duration) { panel_.movers().hops.hopAlong(toCenterX, duration); }
void OverlayCatPanel::hop(double toCenterX, SurfaceKind onto) { panel_.movers().hops.hop(toCenterX, onto); }
void OverlayCatPanel::changeSurfaceJump(double duration) { panel_.movers().hops.changeSurfaceJump(duration); }
std::optional<double> OverlayCatPanel::planWalkOffDock(const ScreenInfo& screen, double pace) {
    return panel_.movers().dockRide.planWalkOffDock(screen, pace);
}
void OverlayCatPanel::placeOnBottomFloor(const ScreenInfo& screen) {
    panel_.movers().placement.placeOnBottomFloor(screen);
}
std::optional<CatPanel::OutOfTheWaySurfaces> OverlayCatPanel::surfacesForOutOfTheWay() const {
    return panel_.movers().placement.surfacesForOutOfTheWay();
}
bool OverlayCatPanel::isIdleOnDockWithPerchingOff() const {
    return panel_.movers().dockRide.isIdleOnDockWithPerchingOff();
}
void OverlayCatPanel::dropToFloor(double duration, std::function<void()> completion) {
    panel_.movers().dockRide.dropToFloor(duration, std::move(completion));
}
std::optional<DockRideTarget> OverlayCatPanel::dockRideTarget() const {
    return panel_.movers().dockRide.dockRideTarget();
}
void OverlayCatPanel::ride(const DockRideTarget& target) { panel_.movers().dockRide.ride(target); }
// The callback's answer goes back to the controller's own caller, so like the drawing callback it
// has one listener at a time.
void OverlayCatPanel::setOnDockEdge(std::function<bool(bool mustJump)> callback) {
    panel_.onDockEdge = std::move(callback);
}

bool OverlayCatPanel::reduceMotion() const { return panel_.reduceMotion(); }
// Goes through a setter because the renderer's motion level has to change along with the flag.
void OverlayCatPanel::setReduceMotion(bool on) { panel_.setReduceMotion(on); }
bool OverlayCatPanel::userReduceMotion() const { return panel_.userReduceMotion; }
// A plain flag, read when the controller next chooses between an effect and a fade; an effect
// already running is not changed by it.
void OverlayCatPanel::setUserReduceMotion(bool on) { panel_.userReduceMotion = on; }
bool OverlayCatPanel::hasMadeEntrance() const { return panel_.hasMadeEntrance; }
// Set to true before show, this skips the entrance: show returns early once the flag is set. Set
// back to false, the next show plays one.
void OverlayCatPanel::setHasMadeEntrance(bool made) { panel_.hasMadeEntrance = made; }
bool OverlayCatPanel::isDragging() const { return panel_.isDragging; }
bool OverlayCatPanel::hopInFlight() const { return panel_.hopInFlight; }
bool OverlayCatPanel::rideInFlight() const { return panel_.rideInFlight(); }
double OverlayCatPanel::heading() const { return panel_.heading; }
void OverlayCatPanel::setHeading(double heading) { panel_.heading = heading; }

Rect OverlayCatPanel::panelFrame() const { return panel_.frame(); }
std::optional<QString> OverlayCatPanel::lastPlacedScreenID() const { return panel_.lastPlacedScreenID; }
void OverlayCatPanel::revalidatePlacement(const ScreenInfo& screen) {
    panel_.movers().placement.revalidatePlacement(screen);
}

}  // namespace whiskerly
