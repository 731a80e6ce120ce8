/*
 * Lets one overlay panel be used through two narrower interfaces, one for moving and drawing the
 * cat and one for checking where its window stands. Since both sides reach the same panel through
 * one object, a move made through the first shows at once in what the second reads. The class
 * itself adds no timing, checks or caching.
 */
#pragma once

#include "Desktop/CatPanel.h"
#include "Desktop/OverlayPlacement.h"

namespace whiskerly {

// The class is only held by reference here, so a forward declaration is enough and users of this
// header need not include the panel controller.
class OverlayPanelController;

// The cat controller's and the display manager's view of the real overlay panel: every call
// goes to the panel or to its movers, and the heading the controller sets turns the panel's
// cat. The panel must outlive this.
class ControlledCatPanel final : public CatPanel, public OverlayPlacement {
public:
    // Only binds the reference and calls nothing on the panel.
    explicit ControlledCatPanel(OverlayPanelController& panel) : panel_(panel) {}

    // A const adapter still gives out a panel that can be changed, because const covers the
    // reference and not the object it refers to.
    OverlayPanelController& controller() const { return panel_; }

    // --- CatPanel ---
    void play(CatState state) override;
    void setRendering(bool isHidden, bool screenLocked, bool frozen) override;
    void checkRenderHealth(Date now) override;
    void setOnDrawingChanged(std::function<void()> callback) override;

    void show() override;
    void orderOut() override;
    Rect frame() const override;
    std::optional<ScreenInfo> currentScreen() const override;

    void appear(std::function<void()> apply) override;
    // Takes two callbacks where `appear` takes one: `apply` and a separate `atEnd`.
    void disappear(std::function<void()> apply, std::function<void()> atEnd) override;
    void fade(bool showing, std::function<void()> apply) override;

    std::optional<double> lookAtViewer() override;
    void face(CatFacing facing) override;
    bool hasPendingClip() const override;

    void walk(double duration) override;
    void jump(double duration) override;
    std::optional<double> walkDuration(double toCenterX, double pace) const override;
    void walkTo(double centerX, double duration, double pace) override;
    void hopAlong(double toCenterX, double duration) override;
    void hop(double toCenterX, SurfaceKind onto) override;
    void changeSurfaceJump(double duration) override;
    std::optional<double> planWalkOffDock(const ScreenInfo& screen, double pace) override;
    void placeOnBottomFloor(const ScreenInfo& screen) override;
    std::optional<OutOfTheWaySurfaces> surfacesForOutOfTheWay() const override;
    bool isIdleOnDockWithPerchingOff() const override;
    void dropToFloor(double duration, std::function<void()> completion) override;
    std::optional<DockRideTarget> dockRideTarget() const override;
    void ride(const DockRideTarget& target) override;
    void setOnDockEdge(std::function<bool(bool mustJump)> callback) override;

    bool reduceMotion() const override;
    void setReduceMotion(bool on) override;
    bool userReduceMotion() const override;
    void setUserReduceMotion(bool on) override;
    bool hasMadeEntrance() const override;
    void setHasMadeEntrance(bool made) override;
    bool isDragging() const override;
    bool hopInFlight() const override;
    bool rideInFlight() const override;
    double heading() const override;
    void setHeading(double heading) override;

    // --- OverlayPlacement ---
    Rect panelFrame() const override;
    // Can be empty, so callers must be ready for a panel without a recorded screen.
    std::optional<QString> lastPlacedScreenID() const override;
    void revalidatePlacement(const ScreenInfo& screen) override;

private:
    // Not owned. As a reference it cannot be pointed at another panel, which also rules out
    // assigning one adapter to another.
    OverlayPanelController& panel_;
};

}  // namespace whiskerly
