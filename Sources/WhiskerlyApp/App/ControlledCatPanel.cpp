/*
 * Turns the calls of two interfaces into calls on one overlay panel and on its renderer and
 * movers. No state is kept here: each read asks the panel at that moment, and each setter writes
 * straight into it, so the cat controller, the display manager and the panel's own code work from
 * the same values. Walking goes to the walker, jumps and hops to the hops mover, floor placement
 * to the placement mover and everything about the dock to the dock ride.
 */
#include "App/ControlledCatPanel.h"

#include "CatPacks/CatRenderer.h"
#include "Desktop/OverlayPanelController.h"
#include "Desktop/OverlayWindow.h"
#include "Desktop/PanelMovers.h"

namespace whiskerly {

void ControlledCatPanel::play(CatState state) { panel_.play(state); }
void ControlledCatPanel::setRendering(bool isHidden, bool screenLocked, bool frozen) {
    panel_.setRendering(isHidden, screenLocked, frozen);
}
void ControlledCatPanel::checkRenderHealth(Date now) { panel_.checkRenderHealth(now); }
// The callback is assigned to the panel's own member, so a later call replaces the earlier
// callback rather than adding a second one.
void ControlledCatPanel::setOnDrawingChanged(std::function<void()> callback) {
    panel_.onDrawingChanged = std::move(callback);
}

void ControlledCatPanel::show() { panel_.show(); }
// Hides the window underneath directly, with no animation requested and no callback. A caller that
// wants the cat to leave visibly uses `disappear` or `fade` instead.
void ControlledCatPanel::orderOut() { panel_.panel().hide(); }
Rect ControlledCatPanel::frame() const { return panel_.frame(); }
std::optional<ScreenInfo> ControlledCatPanel::currentScreen() const { return panel_.currentScreen(); }

void ControlledCatPanel::appear(std::function<void()> apply) { panel_.appear(std::move(apply)); }
// Both callbacks are handed over to the panel, which decides when they run; nothing here calls
// them or keeps a copy.
void ControlledCatPanel::disappear(std::function<void()> apply, std::function<void()> atEnd) {
    panel_.disappear(std::move(apply), std::move(atEnd));
}
void ControlledCatPanel::fade(bool showing, std::function<void()> apply) { panel_.fade(showing, std::move(apply)); }

std::optional<double> ControlledCatPanel::lookAtViewer() { return panel_.renderer().lookAtViewer(); }
void ControlledCatPanel::face(CatFacing facing) { panel_.face(facing); }
bool ControlledCatPanel::hasPendingClip() const { return panel_.renderer().hasPendingClip(); }

// The movers are fetched from the panel on each call, so no reference to a single mover is held
// between calls.
void ControlledCatPanel::walk(double duration) { panel_.movers().walker.walk(duration); }
void ControlledCatPanel::jump(double duration) { panel_.movers().hops.jump(duration); }
// An empty result is the walker's own answer and is passed on as it is, so the caller must handle
// it before using a duration.
std::optional<double> ControlledCatPanel::walkDuration(double toCenterX, double pace) const {
    return panel_.movers().walker.walkDuration(toCenterX, pace);
}
void ControlledCatPanel::walkTo(double centerX, double duration, double pace) {
    panel_.movers().walker.walkTo(centerX, duration, pace);
}
void ControlledCatPanel::hopAlong(double toCenterX, double duration) { panel_.movers().hops.hopAlong(toCenterX, duration); }
void ControlledCatPanel::hop(double toCenterX, SurfaceKind onto) { panel_.movers().hops.hop(toCenterX, onto); }
void ControlledCatPanel::changeSurfaceJump(double duration) { panel_.movers().hops.changeSurfaceJump(duration); }
std::optional<double> ControlledCatPanel::planWalkOffDock(const ScreenInfo& screen, double pace) {
    return panel_.movers().dockRide.planWalkOffDock(screen, pace);
}
void ControlledCatPanel::placeOnBottomFloor(const ScreenInfo& screen) {
    panel_.movers().placement.placeOnBottomFloor(screen);
}
std::optional<CatPanel::OutOfTheWaySurfaces> ControlledCatPanel::surfacesForOutOfTheWay() const {
    return panel_.movers().placement.surfacesForOutOfTheWay();
}
bool ControlledCatPanel::isIdleOnDockWithPerchingOff() const {
    return panel_.movers().dockRide.isIdleOnDockWithPerchingOff();
}
void ControlledCatPanel::dropToFloor(double duration, std::function<void()> completion) {
    panel_.movers().dockRide.dropToFloor(duration, std::move(completion));
}
std::optional<DockRideTarget> ControlledCatPanel::dockRideTarget() const {
    return panel_.movers().dockRide.dockRideTarget();
}
void ControlledCatPanel::ride(const DockRideTarget& target) { panel_.movers().dockRide.ride(target); }
// The callback's bool result goes back to the panel, so it must be kept when this call is wrapped
// or changed.
void ControlledCatPanel::setOnDockEdge(std::function<bool(bool mustJump)> callback) {
    panel_.onDockEdge = std::move(callback);
}

bool ControlledCatPanel::reduceMotion() const { return panel_.reduceMotion(); }
void ControlledCatPanel::setReduceMotion(bool on) { panel_.setReduceMotion(on); }
bool ControlledCatPanel::userReduceMotion() const { return panel_.userReduceMotion; }
// Writes the user's preference alone, a field apart from the value that `setReduceMotion` passes
// to the panel's setter. This adapter does not combine the two.
void ControlledCatPanel::setUserReduceMotion(bool on) { panel_.userReduceMotion = on; }
bool ControlledCatPanel::hasMadeEntrance() const { return panel_.hasMadeEntrance; }
void ControlledCatPanel::setHasMadeEntrance(bool made) { panel_.hasMadeEntrance = made; }
bool ControlledCatPanel::isDragging() const { return panel_.isDragging; }
bool ControlledCatPanel::hopInFlight() const { return panel_.hopInFlight; }
bool ControlledCatPanel::rideInFlight() const { return panel_.rideInFlight(); }
double ControlledCatPanel::heading() const { return panel_.heading; }
void ControlledCatPanel::setHeading(double heading) { panel_.heading = heading; }

// Gives the same rectangle as `frame()`, under the name the placement interface asks for.
Rect ControlledCatPanel::panelFrame() const { return panel_.frame(); }
std::optional<QString> ControlledCatPanel::lastPlacedScreenID() const { return panel_.lastPlacedScreenID; }
void ControlledCatPanel::revalidatePlacement(const ScreenInfo& screen) {
    panel_.movers().placement.revalidatePlacement(screen);
}

}  // namespace whiskerly
