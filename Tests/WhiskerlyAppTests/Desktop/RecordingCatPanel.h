/*
 * Stands in for the cat's window so that a test can see what a controller asked of it and decide
 * what it answers. Commands append a formatted line to calls, while queries return fields and
 * mostly leave no trace. Movement commands change nothing but the log, so a test that needs a new
 * frame or an animation in flight sets that field itself. Appear, disappear and fade share one
 * path that either runs their step at once or stores it for runHeldApplies.
 */
#pragma once

#include "Desktop/CatPanel.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace whiskerly::testing {

// The cat's window as the controller drives it: every call is written down in order, and the
// answers it gives are fields a test sets. Entrance and exit steps run at once unless
// `holdsAnimations` keeps them for the test to run.
class RecordingCatPanel final : public CatPanel {
public:
    QStringList calls;
    // Kept apart from calls, so health checks don't disturb a comparison of the whole call list.
    std::vector<Date> renderHealthChecks;
    bool holdsAnimations = false;
    // Steps stored in the order they were asked for, while holdsAnimations is on.
    std::vector<std::function<void()>> heldApplies;

    // From here on, an empty optional is the answer a test gets unless it sets one, except for the
    // screen, which has a value from the start.
    std::optional<double> glance;
    bool pendingClip = false;
    std::optional<double> walkPlan;
    std::optional<double> dockWalkPlan;
    std::optional<OutOfTheWaySurfaces> surfaces;
    std::optional<DockRideTarget> rideTarget;
    bool idleOnDockWithPerchingOff = false;
    Rect panelFrame{500, 0, 80, 80};
    std::optional<ScreenInfo> screen = ScreenInfo{QStringLiteral("screen-DP-1"), QStringLiteral("DP-1"),
                                                  Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), 1, {}};
    bool reduce = false;
    bool userReduce = false;
    bool entranceMade = false;
    bool dragging = false;
    bool hopping = false;
    bool riding = false;
    double currentHeading = 1;

    // The callbacks handed in by the controller, kept so that a test can fire them itself; both
    // are empty until their setters are called.
    std::function<void()> drawingChanged;
    std::function<bool(bool)> dockEdge;

    // Matches the whole entry, arguments included: "walk" does not count "walk(2)". Use
    // countStarting when the arguments don't matter.
    int count(const QString& call) const { return int(calls.count(call)); }
    int countStarting(const QString& prefix) const {
        int n = 0;
        for (const auto& call : calls) n += call.startsWith(prefix) ? 1 : 0;
        return n;
    }
    // The list is moved out before any step runs, because a step may start another animation and
    // so append to heldApplies. Such a step stays held for the next call, and the loop never walks
    // a vector that is growing.
    void runHeldApplies() {
        auto applies = std::move(heldApplies);
        heldApplies.clear();
        for (auto& apply : applies) apply();
    }

    // The entry holds the state's toString text, so expected strings in tests depend on that
    // spelling.
    void play(CatState state) override { calls << QStringLiteral("play(%1)").arg(toString(state)); }
    void setRendering(bool isHidden, bool screenLocked, bool frozen) override {
        // The flags are written as 0 or 1, for example "setRendering(hidden 1, locked 0, frozen
        // 0)".
        calls << QStringLiteral("setRendering(hidden %1, locked %2, frozen %3)").arg(int(isHidden)).arg(int(screenLocked)).arg(int(frozen));
    }
    void checkRenderHealth(Date now) override { renderHealthChecks.push_back(now); }
    void setOnDrawingChanged(std::function<void()> callback) override { drawingChanged = std::move(callback); }

    void show() override { calls << QStringLiteral("show"); }
    void orderOut() override { calls << QStringLiteral("orderOut"); }
    Rect frame() const override { return panelFrame; }
    std::optional<ScreenInfo> currentScreen() const override { return screen; }

    void appear(std::function<void()> apply) override { animate(QStringLiteral("appear"), std::move(apply)); }
    // The second callback is dropped: it is neither run nor stored, even when the first step is
    // held. A test can't wait for it through this panel.
    void disappear(std::function<void()> apply, std::function<void()>) override {
        animate(QStringLiteral("disappear"), std::move(apply));
    }
    // The direction is part of the name, giving "fade(in)" or "fade(out)", so the two can be
    // counted apart.
    void fade(bool showing, std::function<void()> apply) override {
        animate(QStringLiteral("fade(%1)").arg(showing ? QStringLiteral("in") : QStringLiteral("out")), std::move(apply));
    }

    // A glance is logged even when the answer is empty, so a test can tell an attempt from a
    // refusal.
    std::optional<double> lookAtViewer() override {
        calls << QStringLiteral("lookAtViewer");
        return glance;
    }
    void face(CatFacing facing) override {
        calls << QStringLiteral("face(%1)").arg(facing == CatFacing::right ? QStringLiteral("right") : QStringLiteral("left"));
    }
    bool hasPendingClip() const override { return pendingClip; }

    void walk(double duration) override { calls << QStringLiteral("walk(%1)").arg(duration); }
    void jump(double duration) override { calls << QStringLiteral("jump(%1)").arg(duration); }
    // Ignores both arguments and leaves no entry; the test decides through walkPlan whether a walk
    // is possible and how long it takes.
    std::optional<double> walkDuration(double, double) const override { return walkPlan; }
    void walkTo(double centerX, double duration, double pace) override {
        calls << QStringLiteral("walkTo(%1, %2, %3)").arg(centerX).arg(duration).arg(pace);
    }
    void hopAlong(double toCenterX, double duration) override {
        calls << QStringLiteral("hopAlong(%1, %2)").arg(toCenterX).arg(duration);
    }
    void hop(double toCenterX, SurfaceKind onto) override {
        calls << QStringLiteral("hop(%1, %2)").arg(toCenterX).arg(toString(onto));
    }
    void changeSurfaceJump(double duration) override { calls << QStringLiteral("changeSurfaceJump(%1)").arg(duration); }
    // Unlike walkDuration this one is logged, with the pace but without the screen.
    std::optional<double> planWalkOffDock(const ScreenInfo&, double pace) override {
        calls << QStringLiteral("planWalkOffDock(%1)").arg(pace);
        return dockWalkPlan;
    }
    void placeOnBottomFloor(const ScreenInfo& on) override { calls << QStringLiteral("placeOnBottomFloor(%1)").arg(on.id); }
    std::optional<OutOfTheWaySurfaces> surfacesForOutOfTheWay() const override { return surfaces; }
    bool isIdleOnDockWithPerchingOff() const override { return idleOnDockWithPerchingOff; }
    // Only the duration is recorded; the callback is dropped, as in disappear.
    void dropToFloor(double duration, std::function<void()>) override {
        calls << QStringLiteral("dropToFloor(%1)").arg(duration);
    }
    std::optional<DockRideTarget> dockRideTarget() const override { return rideTarget; }
    void ride(const DockRideTarget& target) override { calls << QStringLiteral("ride(%1)").arg(target.centerX); }
    void setOnDockEdge(std::function<bool(bool mustJump)> callback) override { dockEdge = std::move(callback); }

    bool reduceMotion() const override { return reduce; }
    // The three setters for reduced motion and the entrance only store their value, so a test
    // checks them through the field and not through calls.
    void setReduceMotion(bool on) override { reduce = on; }
    bool userReduceMotion() const override { return userReduce; }
    void setUserReduceMotion(bool on) override { userReduce = on; }
    bool hasMadeEntrance() const override { return entranceMade; }
    void setHasMadeEntrance(bool made) override { entranceMade = made; }
    bool isDragging() const override { return dragging; }
    bool hopInFlight() const override { return hopping; }
    bool rideInFlight() const override { return riding; }
    double heading() const override { return currentHeading; }
    // Both stores and logs, so later heading() calls agree with what was set.
    void setHeading(double value) override {
        currentHeading = value;
        calls << QStringLiteral("setHeading(%1)").arg(value);
    }

private:
    // The name is logged when the animation is asked for, even if its step is held, so calls shows
    // the order of requests and not of the steps' effects. When not held, the step runs before the
    // caller gets control back, and it must not be empty, since calling an empty std::function
    // throws.
    void animate(const QString& name, std::function<void()> apply) {
        calls << name;
        if (holdsAnimations)
            heldApplies.push_back(std::move(apply));
        else
            apply();
    }
};

}  // namespace whiskerly::testing
