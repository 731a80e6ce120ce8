#pragma once

#include "CatPacks/CatFacing.h"
#include "CatPacks/CatState.h"
#include "Desktop/MovementEngine.h"
#include "Desktop/Surface.h"
#include "Desktop/SurfaceKind.h"
#include "Platform/Geometry.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/CoordinatorTimer.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

// How an alpha animation ended: it reached its value, or a newer one took the window's alpha
// over first.
enum class AlphaAnimationEnd { finished, superseded };

// What the cat's movers (placement, drag, rescue, walks, hops, the Dock ride) need of the cat's
// window: its frame and box, the screens and their surfaces, the renderer's facing and walk
// cycle, the movement engine, and the movement state they share. The overlay panel is the real
// one; tests fake it. Frames are the cat's bottom-left screen points. Main thread only.
class MoverPanel {
public:
    virtual ~MoverPanel() = default;

    // --- movement state, shared by the movers ---
    bool isDragging = false;
    std::unique_ptr<CoordinatorTimer> dragWatchdog;
    std::unique_ptr<CoordinatorTimer> offScreenRescue;
    SurfaceKind currentSurfaceKind = SurfaceKind::screenBottom;
    bool walkingOffDock = false;
    double nextWalkPace = 1.0;  // 1 = choose at random
    double walkLegPace = 1.0;
    double heading = 1.0;  // +1 heading right, -1 heading left
    // A walk reached the Dock's edge; true when the answer took over (a jump).
    std::function<bool(bool mustJump)> onDockEdge;
    std::optional<QString> lastPlacedScreenID;
    bool hopInFlight = false;
    bool dockPerchingEnabled = false;
    // Fades replace the entrance and exit effects, and the drag's glide is instant.
    bool userReduceMotion = false;
    bool hasMadeEntrance = false;

    // --- the window ---
    virtual Rect frame() const = 0;
    virtual void setOrigin(Point origin) = 0;
    virtual double boxSize() const = 0;
    virtual const ScreenGeometry& screenGeometry() const = 0;
    virtual std::vector<Surface> surfaces(const QString& screenID) const = 0;
    virtual MovementEngine& movement() = 0;
    virtual const MovementEngine& movement() const = 0;
    // Shown on screen with an alpha above 0.
    virtual bool isShowing() const = 0;
    virtual void setAlpha(double alpha) = 0;
    // One animation at a time: a new one supersedes the running one. Either way its completion
    // runs exactly once, and says which.
    virtual void animateAlpha(double to, double seconds, std::function<void(AlphaAnimationEnd)> completion) = 0;
    virtual void appear(std::function<void()> apply) = 0;
    virtual void disappear(std::function<void()> apply, std::function<void()> atEnd) = 0;
    // The puff-sound setting, and the switch of the puff effect's own sound.
    virtual bool puffSound() const = 0;
    virtual void setPuffEffectSound(bool on) = 0;
    virtual std::unique_ptr<CoordinatorTimer> makeTimer() = 0;
    // Whether the pointer's first button is held down now.
    virtual bool pointerButton1Down() = 0;

    // --- the renderer ---
    virtual CatFacing facing() const = 0;
    virtual void face(CatFacing facing) = 0;
    virtual std::optional<double> strideMatchedWalkSpeed() const = 0;
    virtual std::optional<CatState> currentPose() const = 0;
    // The walk cycle's playback rate: 1 its own rate, 0 frozen.
    virtual void setSpriteSpeed(double speed) = 0;

    // --- derived ---
    // The screen the panel overlaps most; none when it is on none.
    std::optional<ScreenInfo> currentScreen() const { return screenGeometry().screenFor(frame()); }
    // The panel's screen, else the primary one.
    std::optional<ScreenInfo> screenOrMain() const {
        if (auto screen = currentScreen()) return screen;
        return screenGeometry().primaryScreen();
    }
    bool isMoving() const { return movement().isMoving(); }
    bool rideInFlight() const { return movement().rideInFlight(); }
    double midX() const { return frame().midX(); }
    double minY() const { return frame().minY(); }
    void faceHeading(double h) { face(h > 0 ? CatFacing::right : CatFacing::left); }
    // A finished walk leaves its cycle frozen while the walk pose still shows.
    void settleWalkCycle() { setSpriteSpeed(currentPose() == CatState::walk ? 0 : 1); }
};

}  // namespace whiskerly
