#pragma once

#include "CatPacks/CatFacing.h"
#include "CatPacks/CatState.h"
#include "Desktop/DockRide.h"
#include "Desktop/Surface.h"
#include "Desktop/SurfaceKind.h"
#include "Platform/Date.h"
#include "Platform/Geometry.h"
#include "Platform/ScreenGeometry.h"

#include <functional>
#include <optional>
#include <vector>

namespace whiskerly {

// What the cat controller asks of the cat's window: its poses, drawing, entrance and exit,
// and every move on screen. The overlay panel is the real one; tests record the calls.
// Frames and x positions are the cat's bottom-left screen points. Main thread only.
class CatPanel {
public:
    struct OutOfTheWaySurfaces {
        Surface current;
        std::vector<Surface> others;
    };

    virtual ~CatPanel() = default;

    // --- poses and drawing ---
    virtual void play(CatState state) = 0;
    virtual void setRendering(bool isHidden, bool screenLocked, bool frozen) = 0;
    virtual void checkRenderHealth(Date now) = 0;
    // Told every time the drawing starts or stops.
    virtual void setOnDrawingChanged(std::function<void()> callback) = 0;

    // --- the window ---
    virtual void show() = 0;
    virtual void orderOut() = 0;
    virtual Rect frame() const = 0;
    virtual std::optional<ScreenInfo> currentScreen() const = 0;

    // --- entrance and exit ---
    virtual void appear(std::function<void()> apply) = 0;
    virtual void disappear(std::function<void()> apply, std::function<void()> atEnd) = 0;
    virtual void fade(bool showing, std::function<void()> apply) = 0;

    // --- the renderer ---
    virtual std::optional<double> lookAtViewer() = 0;
    virtual void face(CatFacing facing) = 0;
    virtual bool hasPendingClip() const = 0;

    // --- moves ---
    virtual void walk(double duration) = 0;
    virtual void jump(double duration) = 0;
    virtual std::optional<double> walkDuration(double toCenterX, double pace) const = 0;
    virtual void walkTo(double centerX, double duration, double pace) = 0;
    virtual void hopAlong(double toCenterX, double duration) = 0;
    virtual void hop(double toCenterX, SurfaceKind onto) = 0;
    virtual void changeSurfaceJump(double duration) = 0;
    virtual std::optional<double> planWalkOffDock(const ScreenInfo& screen, double pace) = 0;
    virtual void placeOnBottomFloor(const ScreenInfo& screen) = 0;
    virtual std::optional<OutOfTheWaySurfaces> surfacesForOutOfTheWay() const = 0;
    virtual bool isIdleOnDockWithPerchingOff() const = 0;
    virtual void dropToFloor(double duration, std::function<void()> completion) = 0;
    virtual std::optional<DockRideTarget> dockRideTarget() const = 0;
    virtual void ride(const DockRideTarget& target) = 0;
    // A walking cat reached the Dock's edge; the answer says whether it jumps.
    virtual void setOnDockEdge(std::function<bool(bool mustJump)> callback) = 0;

    // --- flags ---
    virtual bool reduceMotion() const = 0;
    virtual void setReduceMotion(bool on) = 0;
    virtual bool userReduceMotion() const = 0;
    virtual void setUserReduceMotion(bool on) = 0;
    virtual bool hasMadeEntrance() const = 0;
    virtual void setHasMadeEntrance(bool made) = 0;
    virtual bool isDragging() const = 0;
    virtual bool hopInFlight() const = 0;
    virtual bool rideInFlight() const = 0;
    virtual double heading() const = 0;
    // +1 heading right, -1 heading left.
    virtual void setHeading(double heading) = 0;
};

}  // namespace whiskerly
