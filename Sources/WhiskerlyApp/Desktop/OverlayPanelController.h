#pragma once

#include "CatPacks/AppearStyle.h"
#include "CatPacks/CatManifest.h"
#include "CatPacks/CatScene.h"
#include "CatPacks/CatState.h"
#include "CatPacks/PuffFrames.h"
#include "Desktop/CatContextAction.h"
#include "Desktop/CatPanel.h"
#include "Desktop/EnergyMode.h"
#include "Desktop/MoverPanel.h"
#include "Desktop/MovementEngine.h"
#include "Desktop/SurfaceKind.h"
#include "Desktop/SurfaceProvider.h"
#include "Platform/Clock.h"
#include "Platform/Date.h"
#include "Platform/Geometry.h"
#include "Platform/OverlayWindowing.h"
#include "Platform/RandomSource.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/CoordinatorTimer.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

Q_DECLARE_METATYPE(whiskerly::CatContextAction)

namespace whiskerly {

class CatRenderer;
class DisplaySleep;
class OverlayWindow;
class PuffEffect;
class SessionEvents;
class SparkleTrace;
struct PanelMovers;
class SpriteView;

// The desktop cat's window and everything drawn in it: the overlay window with its sprite view,
// scene and renderer, the puff and sparkle effects, and the one movement engine every travel
// of the window runs through. The only place the rest of the application touches the cat's
// window: it is told which pose to show, whether to draw, when to show and when to check its
// drawing, and reports clicks, menu actions and its first drawn frame through callbacks.
//
// Frames and points are the cat's bottom-left screen points; the screens convert them to Qt's.
// Main thread only. Every delayed step holds the controller weakly and does nothing once it is
// gone; a delayed step of an entrance or exit does nothing once a newer one started.
class OverlayPanelController : public QObject, public MoverPanel {
    Q_OBJECT
public:
    using TimerFactory = std::function<std::unique_ptr<CoordinatorTimer>()>;

    // The window system and time the panel runs on. `screens` is required; everything given
    // must outlive the controller. Without a clock the system clock is used, without a timer
    // factory Qt timers.
    struct Environment {
        const ScreenGeometry* screens = nullptr;
        OverlayWindowing* windowing = nullptr;
        const Clock* clock = nullptr;
        TimerFactory makeTimer;
        std::shared_ptr<const PuffFrames> puffFrames;
        QString sparkleSymbolPath;
        DisplaySleep* displaySleep = nullptr;
        SessionEvents* sessionEvents = nullptr;
        // Pace and speed of walks; the system's generator when unset.
        RandomSource* random = nullptr;
    };

    static constexpr double firstFrameRetrySeconds = 1.5;
    static constexpr double firstFrameDeadlineSeconds = 8;
    static constexpr int maxFirstDrawRestarts = 2;

    OverlayPanelController(CatManifest manifest, std::shared_ptr<const SurfaceProvider> surfaceProvider,
                           double initialSize, Environment environment);
    ~OverlayPanelController() override;

    // --- the parts it owns ---
    OverlayWindow& panel() const { return *panel_; }
    // The render view now; replaced by a rebuild.
    SpriteView* renderView() const { return skView_.data(); }
    CatScene& scene() const { return *scene_; }
    CatRenderer& renderer() const { return *renderer_; }
    MovementEngine& movement() override { return movement_; }
    const MovementEngine& movement() const override { return movement_; }
    // Placement, drag, rescue, walks, hops and the Dock ride.
    PanelMovers& movers() const { return *movers_; }
    // The placement calls of the composition root and the out-of-the-way rules.
    void placeAtStart(const std::optional<ScreenInfo>& screen);
    void placeOnBottomFloor(const ScreenInfo& screen);
    void startOffScreenRescue();
    std::optional<Rect> currentScreenFrame() const;
    bool isOnDock(Point point) const;
    std::optional<CatPanel::OutOfTheWaySurfaces> surfacesForOutOfTheWay() const;
    bool canHopDown(const ScreenInfo& to) const;
    PuffEffect& puff() const { return *puff_; }
    SparkleTrace& sparkles() const { return *sparkles_; }
    const SurfaceProvider& surfaceProvider() const { return *surfaceProvider_; }
    double boxSize() const override { return boxSize_; }
    const ScreenGeometry& screenGeometry() const override { return screens_; }
    std::vector<Surface> surfaces(const QString& screenID) const override;

    // --- movement state (the shared fields are MoverPanel's) ---
    std::optional<Point> groundOriginInFlight() const { return movement_.groundOriginInFlight(); }
    // Puts the cat back on a surface of its screen after an entrance or a travel: the
    // placement's check unless replaced.
    std::function<void(const ScreenInfo&)> revalidatePlacement;

    // --- settings ---
    bool onlyActiveSpace() const { return onlyActiveSpace_; }
    // The cat on the current workspace only, else on all of them.
    void setOnlyActiveSpace(bool only);
    bool showsShadow() const { return showsShadow_; }
    void setShowsShadow(bool on);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool on);
    // Anything but full caps the frame rate; the owner calls applyFrameRate() on a change.
    EnergyMode energyMode = EnergyMode::full;
    bool puffSound() const override { return puffSound_; }
    // Also the puff effect's sound.
    void setPuffSound(bool on);
    AppearStyle appearStyle = AppearStyle::puff;
    std::function<QString()> accessibilityName = [] { return QString(); };

    // --- callbacks ---
    std::function<void(bool asleep)> onDisplaysAsleepChanged;
    std::function<void()> onDrawingChanged;
    std::function<void()> onClick;
    std::function<void(Rect frame)> onClickFrame;
    std::function<void()> onDragStart;
    std::function<void()> onDragEnd;
    std::function<void(CatContextAction)> onContextMenuAction;
    std::function<void(Point at, QWidget* view)> onShowCatMenu;
    std::function<void(bool drawing)> onRenderingChanged;
    std::function<void(bool inside)> onHoverChanged;
    std::function<void()> onFirstDrawn;
    // Every pose given to play(), for the mirrors of the desktop cat.
    std::function<void(CatState)> onPosePublished;

    // --- state ---
    CatState lastState() const { return lastState_; }
    bool renderingPaused() const { return renderingPaused_; }
    int framesPerSecond() const { return framesPerSecond_; }
    bool displaysAsleep() const { return displaysAsleep_; }
    std::optional<Date> lastRebuildAt() const { return lastRebuildAt_; }
    std::optional<Date> lastHealthCheckAt() const { return lastHealthCheckAt_; }
    bool entranceWaitsForDraw() const { return entranceWaitsForDraw_; }
    bool fadeOnReveal() const { return fadeOnReveal_; }
    bool entranceHolding() const { return entranceHolding_; }
    bool hasDrawnOnce() const { return hasDrawnOnce_; }
    int firstDrawRestarts() const { return firstDrawRestarts_; }

    // --- the window's frame ---
    Rect frame() const override;
    void setOrigin(Point origin) override;
    // A new side keeps the bottom-left corner: the cat grows upwards and to the right.
    void resize(double size);

    // --- poses ---
    void play(CatState state);

    // --- drawing ---
    // Draws only while none of the three holds. Logs only a change; tells every time.
    void setRendering(bool isHidden, bool screenLocked, bool frozen);
    void applyFrameRate();
    // The watchdog: rebuilds a view that stopped drawing while shown, at most every 10 s.
    void checkRenderHealth(Date now);
    bool isPanelDisplayAsleep() const;
    void rebuildRenderView(const QString& reason);
    // Keeps the panel clear until a frame is really drawn (at the latest 8 s).
    void revealAfterFirstFrame();

    // --- entrance and exit ---
    void show();
    void playEntrance();
    void appear(std::function<void()> apply) override;
    void disappear(std::function<void()> apply, std::function<void()> atEnd = {}) override;
    void fade(bool showing, std::function<void()> apply);
    void playExit(std::function<void()> completion);
    void settleAfterAppearing();
    // The side a jump goes (+1 right, -1 left), turning the cat when only the other side has room.
    double jumpDirection(double x, double distance, bool backwards);

    // --- right click ---
    void presentContextMenu(Point at);
    void contextMenuItemSelected(QAction* item);
    // The plain menu on screen, while there is one.
    QMenu* contextMenu() const { return contextMenu_.data(); }

    // --- MoverPanel ---
    bool isShowing() const override;
    void setAlpha(double alpha) override;
    void animateAlpha(double to, double seconds, std::function<void(AlphaAnimationEnd)> completion) override;
    bool isAnimatingAlpha() const { return alphaTimer_ && alphaTimer_->isActive(); }
    void setPuffEffectSound(bool on) override;
    std::unique_ptr<CoordinatorTimer> makeTimer() override { return makeTimer_(); }
    bool pointerButton1Down() override;
    CatFacing facing() const override;
    void face(CatFacing facing) override;
    std::optional<double> strideMatchedWalkSpeed() const override;
    std::optional<CatState> currentPose() const override;
    void setSpriteSpeed(double speed) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class InputRelay;

    SpriteView* makeRenderView(const QString& label);
    void configureAccessibility(SpriteView& view, const QString& label);
    void observeWake();
    void observeWindow();
    void firstFrameDrawn(Date start);
    void cancelMovement() { movement_.cancelMovement(); }
    QRect qtFrame() const;
    QRect qtRect(const Rect& rect) const;
    // Runs `step` after `seconds` on an injected timer, while the controller lives.
    void after(double seconds, std::function<void()> step);
    // The same, and only while no newer entrance or exit started.
    void afterInEffect(unsigned generation, double seconds, std::function<void()> step);
    void runPlacementCheck();
    Date now() const { return clock_->now(); }

    const ScreenGeometry& screens_;
    OverlayWindowing* windowing_;
    SystemClock systemClock_;
    const Clock* clock_;
    TimerFactory makeTimer_;
    DisplaySleep* displaySleep_;
    SessionEvents* sessionEvents_;

    std::unique_ptr<OverlayWindow> panel_;
    QPointer<SpriteView> skView_;
    std::shared_ptr<CatScene> scene_;
    std::unique_ptr<CatRenderer> renderer_;
    std::shared_ptr<const SurfaceProvider> surfaceProvider_;
    double boxSize_;
    Point origin_;
    // Where the last direct move put the window, until Qt catches up.
    std::optional<QRect> movedTo_;
    MovementEngine movement_;
    SystemRandomSource systemRandom_;
    std::unique_ptr<PanelMovers> movers_;
    bool onlyActiveSpace_ = false;
    bool renderingPaused_ = false;
    int framesPerSecond_ = 30;
    bool displaysAsleep_ = false;
    std::optional<Date> lastRebuildAt_;
    std::optional<Date> lastHealthCheckAt_;
    std::vector<QMetaObject::Connection> wakeObservers_;
    QPointer<QWindow> observedWindow_;
    bool reduceMotion_ = false;
    bool showsShadow_ = true;
    bool puffSound_ = false;
    CatState lastState_ = CatState::idle;
    std::unique_ptr<PuffEffect> puff_;
    std::unique_ptr<SparkleTrace> sparkles_;
    bool entranceWaitsForDraw_ = false;
    bool fadeOnReveal_ = false;
    bool entranceHolding_ = false;
    bool hasDrawnOnce_ = false;
    int firstDrawRestarts_ = 0;

    std::shared_ptr<InputRelay> inputRelay_;
    QPointer<QMenu> contextMenu_;
    // Bumped by every rebuild: a reveal armed for an older view leaves the new one alone.
    unsigned viewSerial_ = 0;
    // Bumped by every entrance, exit and fade.
    unsigned effectGeneration_ = 0;
    std::vector<std::unique_ptr<CoordinatorTimer>> steps_;
    // Made once and re-armed: a completion may start the next animation from the timer's own
    // callback.
    std::unique_ptr<CoordinatorTimer> alphaTimer_;
    std::function<void(AlphaAnimationEnd)> alphaCompletion_;
};

}  // namespace whiskerly
