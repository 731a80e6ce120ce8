/*
 * Lets the movers run without a real window: position, alpha, facing and pose are plain fields,
 * while the movement engine is the real one on a fake timeline. The engine reads and writes the
 * origin through callbacks, so advancing the timeline is what moves the panel. Appearing and
 * disappearing happen at once, but a fade needs time to pass. MoverBench adds the real movers and
 * leads the engine's arrival check back to their placement.
 */
#pragma once

#include "Desktop/FakeTimeline.h"
#include "Desktop/MoverPanel.h"
#include "Desktop/PanelMovers.h"
#include "Platform/FakeScreenGeometry.h"
#include "../../WhiskerlyCoreTests/Desktop/ScriptedRandomSource.h"

#include <QStringList>
#include <utility>
#include <map>

namespace whiskerly::testing {

// A cat's window kept in plain fields, on a fake timeline: one 1920 x 1080 screen
// ("screen-DP-1") unless a test sets others, surfaces by screen id, a 100-point box.
class FakeMoverPanel final : public MoverPanel {
public:
    // Has to stay the first member: the engine and the fade timer take their time from it, and a
    // timer signs off from its timeline when destroyed, so the timeline must go last.
    FakeTimeline line;
    FakeScreenGeometry screens;
    std::map<QString, std::vector<Surface>> surfacesByScreen;
    MovementEngine engine{line.clock, line.factory()};
    Point origin{500, 0};
    double box = 100;
    bool visible = true;
    double alpha = 1;
    CatFacing facingNow = CatFacing::right;
    std::optional<double> stride;
    std::optional<CatState> pose = CatState::walk;
    double spriteSpeed = 1;
    bool puffSetting = true;
    bool puffEffectSound = true;
    bool button1 = false;
    QStringList effects;
    // Runs on every arrival that checks the placement; the bench wires it to the placement.
    std::function<void()> arrivalCheck;

    FakeMoverPanel() {
        screens.current = {{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), 1}};
        // These callbacks hold the panel's address, so the panel must stay where it was built.
        engine.origin = [this] { return origin; };
        engine.setOrigin = [this](Point p) { origin = p; };
        engine.isDragging = [this] { return isDragging; };
        // Looks at arrivalCheck only on arrival, so it can be set after construction; while it is
        // empty, an arrival checks nothing.
        engine.revalidatePlacement = [this] {
            if (arrivalCheck) arrivalCheck();
        };
    }

    Rect frame() const override { return Rect(origin, Size{box, box}); }
    void setOrigin(Point p) override { origin = p; }
    double boxSize() const override { return box; }
    const ScreenGeometry& screenGeometry() const override { return screens; }
    std::vector<Surface> surfaces(const QString& screenID) const override {
        // A screen without an entry has no surfaces, not even a floor, until a test adds them.
        const auto found = surfacesByScreen.find(screenID);
        return found == surfacesByScreen.end() ? std::vector<Surface>{} : found->second;
    }
    MovementEngine& movement() override { return engine; }
    const MovementEngine& movement() const override { return engine; }
    // A panel faded to zero counts as not showing, even while visible is true.
    bool isShowing() const override { return visible && alpha > 0; }
    void setAlpha(double a) override { alpha = a; }
    // As the overlay panel's: one at a time, a new one supersedes the running one.
    void animateAlpha(double to, double seconds, std::function<void(AlphaAnimationEnd)> completion) override {
        effects << QStringLiteral("alpha %1").arg(to);
        if (!fade) fade = line.factory()();
        // The old timer is stopped before its completion hears that it was superseded, so that
        // fade can no longer finish. Alpha keeps its value, because a fade writes it only at the
        // end.
        fade->stop();
        if (auto superseded = std::exchange(fadeCompletion, {})) superseded(AlphaAnimationEnd::superseded);
        fadeCompletion = std::move(completion);
        // One shot without steps in between: a fade from 1 to 0 over 0.5 seconds reads 1 until the
        // deadline and then 0.
        fade->start(seconds, 0, false, [this, to] {
            alpha = to;
            // The field is emptied before the call, so a completion that starts another fade is
            // not told that it was superseded as well.
            if (auto finished = std::exchange(fadeCompletion, {})) finished(AlphaAnimationEnd::finished);
        });
    }
    void appear(std::function<void()> apply) override {
        effects << QStringLiteral("appear");
        if (apply) apply();
    }
    // Both callbacks run before this returns, apply first, so no time has to pass on the timeline.
    void disappear(std::function<void()> apply, std::function<void()> atEnd) override {
        effects << QStringLiteral("disappear");
        if (apply) apply();
        if (atEnd) atEnd();
    }
    bool puffSound() const override { return puffSetting; }
    void setPuffEffectSound(bool on) override { puffEffectSound = on; }
    std::unique_ptr<CoordinatorTimer> makeTimer() override { return line.factory()(); }
    bool pointerButton1Down() override { return button1; }
    CatFacing facing() const override { return facingNow; }
    void face(CatFacing f) override { facingNow = f; }
    std::optional<double> strideMatchedWalkSpeed() const override { return stride; }
    std::optional<CatState> currentPose() const override { return pose; }
    void setSpriteSpeed(double speed) override { spriteSpeed = speed; }

    // Takes the middle of the box and its lower edge: with a box of 100, x = 550 puts the origin
    // at 500.
    void setCentre(double x, double footY) { origin = {x - box / 2, footY}; }

private:
    std::unique_ptr<CoordinatorTimer> fade;
    std::function<void(AlphaAnimationEnd)> fadeCompletion;
};

// The suffix completes the surface's id, which lets a test put several floor pieces on one screen.
inline Surface floorSurface(const QString& suffix, double minX, double maxX, double y = 0) {
    return Surface{QStringLiteral("screen-DP-1") + suffix, QStringLiteral("screen-DP-1"), SurfaceKind::screenBottom,
                   minX, maxX, y, 1.0};
}
inline Surface dockSurface(double minX, double maxX, double y) {
    return Surface{QStringLiteral("screen-DP-1.dockTop"), QStringLiteral("screen-DP-1"), SurfaceKind::dockTop,
                   minX, maxX, y, 0.8};
}

// The movers on a fake panel, with the arrival check wired to the placement as the overlay
// panel wires it, and a scripted random source.
struct MoverBench {
    FakeMoverPanel panel;
    ScriptedRandomSource random;
    // Built from the panel and the random source, so it comes after both.
    PanelMovers movers{panel, random};

    MoverBench() {
        // The screen is looked up at each arrival, since the panel may have changed screens on the
        // way; on no screen the check is skipped.
        panel.arrivalCheck = [this] {
            if (const auto screen = panel.currentScreen()) movers.placement.revalidatePlacement(*screen);
        };
    }
    const QString primaryID = QStringLiteral("screen-DP-1");
    // Needs DP-1 among the screens, so a test that sets others must keep it to call this.
    ScreenInfo primary() const { return *panel.screens.screen(primaryID); }
    // Runs the clock until nothing moves any more (at most `limit` seconds).
    double runUntilStill(double limit = 120) {
        // Advances one engine tick at a time and returns the seconds spent: 0 if nothing moved,
        // and the limit or up to a tick more if it ran out, so a caller can tell a stop from a
        // timeout.
        const double start = panel.line.elapsed();
        while (panel.isMoving() && panel.line.elapsed() - start < limit) panel.line.advanceBy(MovementEngine::tickInterval);
        return panel.line.elapsed() - start;
    }
};

}  // namespace whiskerly::testing
