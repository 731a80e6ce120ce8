/*
 * Runs the cat's window: it hosts the sprite scene, keeps the cat's position in points, plays
 * entrances and exits and replaces the view when drawing stalls. Poses go through play to the
 * renderer; travels come from the movers and the movement engine and reach the window through
 * setOrigin. A new view stays transparent until revealAfterFirstFrame sees a frame or its deadline
 * passes, and firstFrameDrawn then starts a waiting entrance or shows the cat. Entrances, exits
 * and fades share effectGeneration_: each raises it, and delayed steps compare their number with
 * it so that an older effect cannot disturb a newer one.
 */
#include "Desktop/OverlayPanelController.h"

#include "CatPacks/AppearAnimation.h"
#include "CatPacks/AppearMotion.h"
#include "CatPacks/CatAccessibility.h"
#include "CatPacks/CatRenderer.h"
#include "Desktop/OverlayWindow.h"
#include "Desktop/PanelMovers.h"
#include "Desktop/PuffEffect.h"
#include "Desktop/PanelContextActions.h"
#include "Desktop/RenderPolicyEnergy.h"
#include "Desktop/RenderWatchdog.h"
#include "Desktop/SparkleTrace.h"
#include "Platform/DisplaySleep.h"
#include "Platform/Log.h"
#include "Platform/SessionEvents.h"
#include "Platform/Sprite/SpriteView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace whiskerly {

namespace {

// Ties a view to its controller: configureAccessibility sets it and the accessibility factory
// looks for it.
const char* const kPanelControllerProperty = "whiskerlyCatPanel";

constexpr double kRevealFadeSeconds = 0.3;
constexpr double kFadeInSeconds = 0.25;
constexpr double kFadeOutSeconds = 0.2;
// Thirty steps a second, so a fade of 0.3 s takes about nine.
constexpr double kAlphaTick = 1.0 / 30.0;
constexpr double kJumpInWidths = 0.9;
constexpr double kJumpInSeconds = 0.34;
constexpr double kLandSeconds = 0.3;
constexpr double kJumpOutWidths = 0.7;
constexpr double kJumpOutStart = 0.12;
constexpr double kJumpOutSeconds = 0.28;
constexpr double kPuffPeakSeconds = 0.3;
constexpr double kSettleAfterKeyframes = 0.1;

QString panelBool(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The cat's view for assistive technology: a picture with the cat's name and pose, and the
// panel's five actions while something handles them.
class CatViewAccessible final : public QAccessibleWidget {
public:
    CatViewAccessible(QWidget* view, OverlayPanelController* controller)
        : QAccessibleWidget(view, QAccessible::Graphic), controller_(controller) {}

    // The name is the widget's accessible name, which play rewrites with each pose.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QStringList names;
        if (!controller_ || !controller_->onContextMenuAction) return names;
        for (CatContextAction action : PanelContextActions::all) names << PanelContextActions::title(action);
        return names;
    }
    // Actions are found by title, since titles are what actionNames hands out. A name that matches
    // none does nothing.
    void doAction(const QString& name) override {
        if (!controller_ || !controller_->onContextMenuAction) return;
        for (CatContextAction action : PanelContextActions::all)
            if (PanelContextActions::title(action) == name) {
                controller_->onContextMenuAction(action);
                return;
            }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<OverlayPanelController> controller_;
};

// Qt offers objects of many kinds here. Null for anything without the property leaves it to Qt's
// usual interface.
QAccessibleInterface* catViewAccessibleFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    const QVariant owner = object->property(kPanelControllerProperty);
    if (!owner.isValid()) return nullptr;
    auto* controller = qobject_cast<OverlayPanelController*>(owner.value<QObject*>());
    if (!controller) return nullptr;
    return new CatViewAccessible(static_cast<QWidget*>(object), controller);
}

}  // namespace

// The scene holds its delegate weakly; this forwards to the controller while it lives.
class OverlayPanelController::InputRelay final : public CatSceneInputDelegate {
public:
    explicit InputRelay(OverlayPanelController* owner) : owner_(owner) {}
    void catSceneDragDidChange(double deltaX, double deltaY) override {
        if (owner_) owner_->movers().drag.catSceneDragDidChange(deltaX, deltaY);
    }
    void catSceneDragDidEnd() override {
        if (owner_) owner_->movers().drag.catSceneDragDidEnd();
    }
    void catSceneDidClick() override {
        if (!owner_) return;
        // Reported before onClick runs, so this is the frame that was clicked even if that handler
        // moves the cat.
        if (owner_->onClickFrame) owner_->onClickFrame(owner_->frame());
        if (owner_->onClick) owner_->onClick();
    }
    void presentContextMenu(Point at) override {
        if (owner_) owner_->presentContextMenu(at);
    }

private:
    QPointer<OverlayPanelController> owner_;
};

// Builds the parts in the order they need each other: window, scene, renderer, view, movement
// hooks and then the movers. The screens must not be null, as they are dereferenced at once;
// without a clock the system clock is used.
OverlayPanelController::OverlayPanelController(CatManifest manifest,
                                               std::shared_ptr<const SurfaceProvider> surfaceProvider,
                                               double initialSize, Environment environment)
    : screens_(*environment.screens),
      windowing_(environment.windowing),
      clock_(environment.clock ? environment.clock : &systemClock_),
      makeTimer_(std::move(environment.makeTimer)),
      displaySleep_(environment.displaySleep),
      sessionEvents_(environment.sessionEvents),
      surfaceProvider_(std::move(surfaceProvider)),
      boxSize_(initialSize),
      movement_(*clock_, makeTimer_) {
    if (!makeTimer_) makeTimer_ = [] { return std::make_unique<QtCoordinatorTimer>(); };
    // A static local runs its initializer once per process, so several controllers still install a
    // single factory.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&catViewAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;

    puff_ = std::make_unique<PuffEffect>(windowing_, environment.puffFrames, makeTimer_);
    sparkles_ = std::make_unique<SparkleTrace>(windowing_, *clock_, environment.sparkleSymbolPath, makeTimer_);

    panel_ = std::make_unique<OverlayWindow>(OverlayRole::cat, windowing_);
    panel_->resize(int(std::lround(boxSize_)), int(std::lround(boxSize_)));
    panel_->setWorkspaceMode(WorkspaceMode::allWorkspaces);
    // Starts from where the window really is, turned into points, so frame is meaningful before
    // any placement.
    origin_ = screens_.fromQt(QRectF(panel_->geometry())).origin;

    scene_ = std::make_shared<CatScene>(Size{boxSize_, boxSize_}, clock_, &screens_);
    // A resting cat changes its picture a few times a second at most; the view sleeps between.
    scene_->setSkipsIdleTicks(true);
    renderer_ = std::make_unique<CatRenderer>(*scene_, boxSize_, std::move(manifest));

    // The member keeps the relay alive, as the scene's weak hold would not.
    inputRelay_ = std::make_shared<InputRelay>(this);
    scene_->setInputDelegate(inputRelay_);
    SpriteView* view = makeRenderView(CatAccessibility::label(QString(), CatState::idle));
    panel_->setContent(view);
    skView_ = view;
    view->presentScene(scene_);

    // The movement engine knows no window; it reads and changes the position through these hooks.
    movement_.origin = [this] { return origin_; };
    movement_.setOrigin = [this](Point p) { setOrigin(p); };
    movement_.isDragging = [this] { return isDragging; };
    movement_.revalidatePlacement = [this] { runPlacementCheck(); };

    // Made last because the movers work on this controller. Until the next line sets the placement
    // hook, runPlacementCheck does nothing.
    movers_ = std::make_unique<PanelMovers>(*this, environment.random ? *environment.random : systemRandom_);
    revalidatePlacement = [this](const ScreenInfo& screen) { movers_->placement.revalidatePlacement(screen); };
    // Forwarded through a lambda so that onDragStart and onDragEnd may be set after construction.
    movers_->drag.onDragStart = [this] {
        if (onDragStart) onDragStart();
    };
    movers_->drag.onDragEnd = [this] {
        if (onDragEnd) onDragEnd();
    };

    observeWake();
    panel_->installEventFilter(this);

    QPointer<OverlayPanelController> self(this);
    // A new clip may have its own rate, and motion starting or ending changes the rate needed.
    renderer_->onClipStarted = [self] {
        if (self) self->applyFrameRate();
    };
    renderer_->onMotionActiveChanged = [self] {
        if (self) self->applyFrameRate();
    };
}

OverlayPanelController::~OverlayPanelController() {
    // The movers' timers call into the movers: they go first.
    dragWatchdog.reset();
    offScreenRescue.reset();
    movement_.cancelMovement();
    for (const auto& connection : wakeObservers_) disconnect(connection);
    // Pending steps and the fade go before the scene, the view and the effects they touch. A fade
    // cut off here does not report its end.
    steps_.clear();
    alphaTimer_.reset();
    // The scene is shared and may outlive this object, so it is detached from the input relay and
    // the frame callback.
    scene_->setInputDelegate({});
    scene_->onFrameDrawn = nullptr;
    if (skView_) skView_->presentScene({});
    puff_.reset();
    sparkles_.reset();
}

// --- frame ---

// The origin is kept in points: the window's whole-pixel geometry would round every step of a
// travel.
Rect OverlayPanelController::frame() const { return Rect(origin_, Size{boxSize_, boxSize_}); }

void OverlayPanelController::setOrigin(Point origin) {
    origin_ = origin;
    // A slow walk moves less than a pixel a tick: only whole-pixel changes reach the window
    // system, each a configure round of its own.
    const QRect target = qtRect(Rect(origin_, Size{boxSize_, boxSize_}));
    // Qt's geometry lags a direct move until the window manager's notice arrives.
    if (target == movedTo_.value_or(panel_->geometry())) return;
    // On screen and unscaled, a move of the same box goes straight to the window system; Qt
    // hears of it from the window manager's notice like of any move.
    const bool direct = windowing_ && panel_->isVisible() && panel_->internalWinId() &&
                        panel_->devicePixelRatioF() == 1 && target.size() == panel_->geometry().size() &&
                        windowing_->moveWindow(panel_->internalWinId(), target.topLeft());
    // Remembered only after a direct move. After setGeometry Qt's own geometry is up to date again
    // and is what the next call compares with.
    movedTo_ = direct ? std::optional<QRect>(target) : std::nullopt;
    if (!direct) panel_->setGeometry(target);
}

// Each value is rounded alone, so the width and height do not vary with the position. A size that
// flickered by a pixel would rule out the direct move in setOrigin.
QRect OverlayPanelController::qtRect(const Rect& rect) const {
    const QRectF qt = screens_.toQt(rect);
    return QRect(int(std::lround(qt.x())), int(std::lround(qt.y())), int(std::lround(qt.width())),
                 int(std::lround(qt.height())));
}

QRect OverlayPanelController::qtFrame() const { return qtRect(frame()); }

// The origin corner stays where it is and the box grows or shrinks from there. boxSize_ has to
// change before setOrigin, which builds the window's rectangle from it.
void OverlayPanelController::resize(double size) {
    if (size == boxSize_) return;
    boxSize_ = size;
    setOrigin(origin_);
    if (skView_) skView_->setGeometry(0, 0, int(std::lround(size)), int(std::lround(size)));
    scene_->setSize({size, size});
    renderer_->resize(size);
    applyFrameRate();
    if (onDrawingChanged) onDrawingChanged();
}

void OverlayPanelController::placeAtStart(const std::optional<ScreenInfo>& screen) {
    movers_->placement.placeAtStart(screen);
}
void OverlayPanelController::placeOnBottomFloor(const ScreenInfo& screen) {
    movers_->placement.placeOnBottomFloor(screen);
}
void OverlayPanelController::startOffScreenRescue() { movers_->rescue.start(); }
std::optional<Rect> OverlayPanelController::currentScreenFrame() const {
    return movers_->placement.currentScreenFrame();
}
bool OverlayPanelController::isOnDock(Point point) const { return movers_->placement.isOnDock(point); }
std::optional<CatPanel::OutOfTheWaySurfaces> OverlayPanelController::surfacesForOutOfTheWay() const {
    return movers_->placement.surfacesForOutOfTheWay();
}
bool OverlayPanelController::canHopDown(const ScreenInfo& to) const { return movers_->placement.canHopDown(to); }

std::vector<Surface> OverlayPanelController::surfaces(const QString& screenID) const {
    return surfaceProvider_->currentSurfaces(screenID);
}

// --- what the movers use ---

bool OverlayPanelController::isShowing() const { return panel_->isVisible() && panel_->alpha() > 0; }

void OverlayPanelController::setAlpha(double alpha) { panel_->setAlpha(alpha); }

// Touches the effect and not puffSound_, so the user's setting is kept while a mover changes the
// sound.
void OverlayPanelController::setPuffEffectSound(bool on) { puff_->soundOn = on; }

// Answers false without a windowing service.
bool OverlayPanelController::pointerButton1Down() { return windowing_ && windowing_->pointerButton1Down(); }

CatFacing OverlayPanelController::facing() const { return renderer_->facing(); }

void OverlayPanelController::face(CatFacing facing) { renderer_->face(facing); }

std::optional<double> OverlayPanelController::strideMatchedWalkSpeed() const {
    return renderer_->strideMatchedWalkSpeed();
}

std::optional<CatState> OverlayPanelController::currentPose() const { return renderer_->currentState(); }

void OverlayPanelController::setSpriteSpeed(double speed) {
    // Set on every step of a walk; only a new speed changes when the next frame is due.
    if (speed == renderer_->node().speed) return;
    renderer_->node().speed = speed;
    // The scene skips idle ticks, so it has to be told that its next frame is due at another time.
    renderer_->node().setNeedsUpdate();
}

// --- settings ---

void OverlayPanelController::setOnlyActiveSpace(bool only) {
    onlyActiveSpace_ = only;
    panel_->setWorkspaceMode(only ? WorkspaceMode::currentWorkspace : WorkspaceMode::allWorkspaces);
}

void OverlayPanelController::setShowsShadow(bool on) {
    const bool changed = on != showsShadow_;
    showsShadow_ = on;
    renderer_->setShowsShadow(on);
    renderer_->applyWaiting();
    // Listeners hear of real changes only, though the renderer is told each time.
    if (changed && onDrawingChanged) onDrawingChanged();
}

void OverlayPanelController::setReduceMotion(bool on) {
    reduceMotion_ = on;
    renderer_->setMotionLevel(on ? MotionLevel::reduced : MotionLevel::full);
}

void OverlayPanelController::setPuffSound(bool on) {
    puffSound_ = on;
    puff_->soundOn = on;
}

// --- poses ---

void OverlayPanelController::play(CatState state) {
    // Kept for settleAfterAppearing, which returns to this pose after an entrance, and for
    // applyFrameRate, which reads it in choosing the energy mode.
    lastState_ = state;
    if (onPosePublished) onPosePublished(state);
    // A pose in place stops a travel, but not a drop on its way down: the drag's end answers
    // with one at once.
    if (state != CatState::walk && state != CatState::jump && state != CatState::land && !movement_.isPuttingDown())
        cancelMovement();
    if (skView_) {
        const QString label = CatAccessibility::label(accessibilityName ? accessibilityName() : QString(), state);
        skView_->setAccessibleName(label);
    }
    renderer_->play(state);
    applyFrameRate();
}

// --- drawing ---

SpriteView* OverlayPanelController::makeRenderView(const QString& label) {
    auto* view = new SpriteView();
    view->setAttribute(Qt::WA_TranslucentBackground);
    // Rate and pause are taken over, so a view rebuilt while rendering is paused starts out paused
    // too.
    view->setPreferredFramesPerSecond(framesPerSecond_);
    view->setPaused(renderingPaused_);
    view->setMouseTracking(false);
    // The filter is how hover over the cat is noticed: enter and leave events arrive in
    // eventFilter.
    view->installEventFilter(this);
    configureAccessibility(*view, label);
    return view;
}

void OverlayPanelController::configureAccessibility(SpriteView& view, const QString& label) {
    view.setProperty(kPanelControllerProperty, QVariant::fromValue<QObject*>(this));
    view.setAccessibleName(label);
}

// Any one of the three reasons pauses drawing, and it resumes when none is left.
void OverlayPanelController::setRendering(bool isHidden, bool screenLocked, bool frozen) {
    const bool paused = isHidden || screenLocked || frozen;
    if (paused != renderingPaused_) {
        qCInfo(Log::render).noquote() << QStringLiteral("Rendering %1 (hidden: %2, locked: %3, frozen: %4)")
                                             .arg(paused ? QStringLiteral("paused") : QStringLiteral("resumed"),
                                                  panelBool(isHidden), panelBool(screenLocked), panelBool(frozen));
        // The pause produced no frames; without a fresh time the watchdog could take it for a
        // stall.
        if (!paused) scene_->lastFrameAt = now();
        renderingPaused_ = paused;
    }
    if (skView_) skView_->setPaused(paused);
    // A hidden cat, or one frozen while the displays are awake, has no use for their sleep
    // until it is drawn again; a cat frozen by sleeping displays waits to hear them wake.
    if (displaySleep_) displaySleep_->setStandingBy(isHidden || (frozen && !displaysAsleep_));
    // Sent on each call, changed or not, so listeners must accept repeats.
    if (onRenderingChanged) onRenderingChanged(!paused);
}

// Chooses the view's rate from the clip, active motion and energy mode; a clip without a rate
// counts as 30.
void OverlayPanelController::applyFrameRate() {
    const double clip = renderer_->currentClipFPS().value_or(30);
    // The reveal waits for two frame updates, which at the saver's rate take half a second:
    // the cap starts once the view has drawn.
    const EnergyMode energy =
        hasDrawnOnce_ ? RenderPolicy::energyForFrameRate(energyMode, lastState_) : EnergyMode::full;
    framesPerSecond_ = RenderPolicy::framesPerSecond(clip, renderer_->motion().isActive(), energy);
    if (skView_) skView_->setPreferredFramesPerSecond(framesPerSecond_);
}

bool OverlayPanelController::isPanelDisplayAsleep() const {
    // One state for all outputs: the panel's display sleeps when they do.
    return displaySleep_ && displaySleep_->isAvailable() && displaySleep_->isAsleep();
}

// Gathers what the watchdog needs and leaves the verdict to it. Only a stalled verdict rebuilds
// the view.
void OverlayPanelController::checkRenderHealth(Date at) {
    const QWindow* window = panel_->windowHandle();
    RenderWatchdog::Facts facts;
    facts.displaysAsleep = displaysAsleep_;
    facts.panelDisplayAsleep = isPanelDisplayAsleep();
    facts.isDragging = isDragging;
    // A window that is hidden or fully covered need not draw, so exposure is part of the facts.
    facts.isExposed = panel_->isVisible() && window && window->isExposed();
    facts.lastRebuildAt = lastRebuildAt_;
    facts.renderingPaused = renderingPaused_;
    facts.lastFrameAt = scene_->lastFrameAt;
    const auto verdict = RenderWatchdog::check(facts, at);
    // A verdict that does not count leaves lastHealthCheckAt_ alone, so the log below measures
    // from the last check that did.
    if (!RenderWatchdog::countsAsCheck(verdict)) return;
    const std::optional<Date> previous = lastHealthCheckAt_;
    lastHealthCheckAt_ = at;
    if (verdict != RenderWatchdog::Verdict::stalled) return;
    // A last check of -1 s means there was no counted check before this one.
    qCCritical(Log::render).noquote()
        << QStringLiteral("Watchdog: last frame %1 s ago, last check %2 s ago, drawn: %3, alpha: %4")
               .arg(at - scene_->lastFrameAt, 0, 'f', 2)
               .arg(previous ? at - *previous : -1.0, 0, 'f', 2)
               .arg(panelBool(hasDrawnOnce_))
               .arg(panel_->alpha(), 0, 'f', 2);
    rebuildRenderView(QStringLiteral("watchdog"));
}

// Replaces the view but keeps the scene and the renderer, so the pose and its progress carry over.
// The old view gives up the scene and is paused before the new one presents it.
void OverlayPanelController::rebuildRenderView(const QString& reason) {
    QString label = skView_ ? skView_->accessibleName() : QString();
    if (label.isEmpty()) label = CatAccessibility::label(QString(), CatState::idle);
    if (skView_) {
        skView_->presentScene({});
        skView_->setPaused(true);
    }
    SpriteView* view = makeRenderView(label);
    // Tells a retry still waiting for the old view that its view is gone.
    ++viewSerial_;
    panel_->setContent(view);
    skView_ = view;
    view->presentScene(scene_);
    // Lets firstFrameDrawn do its work again for the new view, and lifts the energy cap until
    // then.
    hasDrawnOnce_ = false;
    applyFrameRate();
    if (panel_->isVisible()) revealAfterFirstFrame();
    // Gives the new view a fresh start with the watchdog, which would otherwise still see the old
    // view's last frame.
    scene_->lastFrameAt = now();
    lastRebuildAt_ = now();
    const QString line = QStringLiteral("Rendering rebuilt (%1)").arg(reason);
    if (reason == QStringLiteral("watchdog"))
        qCCritical(Log::render).noquote() << line;
    else
        qCInfo(Log::render).noquote() << line;
}

// Keeps the window transparent until there is something to see. A drawn frame reveals it; without
// one the retry rebuilds the view, and the deadline finally shows the cat regardless.
void OverlayPanelController::revealAfterFirstFrame() {
    panel_->setAlpha(0);
    const Date start = now();
    // Shared by the callback and the retry. It is set during the draw itself, while hasDrawnOnce_
    // follows a timer turn later, so a retry that falls between them does not rebuild a view that
    // works.
    auto frameSeen = std::make_shared<bool>(false);
    const unsigned serial = viewSerial_;
    QPointer<OverlayPanelController> self(this);
    scene_->armFrameDrawn([self, frameSeen, start] {
        *frameSeen = true;
        // Leaves the scene's drawing callback first, since firstFrameDrawn changes the window and
        // may start an entrance.
        if (self) self->after(0, [self, start] { self->firstFrameDrawn(start); });
    });
    after(firstFrameRetrySeconds, [this, frameSeen, serial] {
        if (*frameSeen || hasDrawnOnce_ || serial != viewSerial_ || !panel_->isVisible()) return;
        // With a limit of 2, the counts 0 and 1 allow a rebuild and 2 refuses the next. Each
        // rebuild of a visible panel comes back through this method, so without the limit it could
        // go on for as long as nothing is drawn.
        if (firstDrawRestarts_ > maxFirstDrawRestarts - 1) return;
        ++firstDrawRestarts_;
        rebuildRenderView(QStringLiteral("first frame not drawn"));
    });
    // Does not compare the view's serial: a deadline set before a rebuild still counts, so retries
    // cannot put off showing the cat.
    after(firstFrameDeadlineSeconds, [this, start] {
        if (hasDrawnOnce_) return;
        qCCritical(Log::render).noquote() << QStringLiteral("No frame drawn after %1 s; showing the cat anyway")
                                                 .arg(firstFrameDeadlineSeconds, 0, 'f', 6);
        firstFrameDrawn(start);
    });
}

void OverlayPanelController::firstFrameDrawn(Date start) {
    // The frame and the deadline can both get here; the first one does the work.
    if (hasDrawnOnce_) return;
    hasDrawnOnce_ = true;
    firstDrawRestarts_ = 0;
    // The energy cap applies from here on, as hasDrawnOnce_ is now true.
    applyFrameRate();
    qCInfo(Log::render).noquote() << QStringLiteral("First frame shown after %1 s").arg(now() - start, 0, 'f', 2);
    if (onFirstDrawn) onFirstDrawn();
    // show asked for an entrance before anything was drawn. With reduced motion it becomes a fade,
    // otherwise the full effect starts now.
    if (entranceWaitsForDraw_) {
        entranceWaitsForDraw_ = false;
        if (userReduceMotion) {
            fadeOnReveal_ = true;
        } else {
            entranceHolding_ = true;
            panel_->setAlpha(0);
            playEntrance();
        }
    }
    // A held entrance raises the alpha itself, in playEntrance; doing it here would show the cat
    // before its effect does.
    if (entranceHolding_) return;
    if (fadeOnReveal_) {
        fadeOnReveal_ = false;
        animateAlpha(1, kRevealFadeSeconds, {});
    } else {
        panel_->setAlpha(1);
    }
}

// --- entrance and exit ---

void OverlayPanelController::show() {
    // Time spent hidden must not look like a stall.
    scene_->lastFrameAt = now();
    if (!hasDrawnOnce_) revealAfterFirstFrame();
    // The geometry is set through Qt here, so a remembered direct move must no longer stand in for
    // it.
    movedTo_.reset();
    panel_->setGeometry(qtFrame());
    panel_->show();
    // The native window may not exist until the panel is shown, so this is where its events are
    // first picked up.
    observeWindow();
    if (hasMadeEntrance) return;
    // Marked before the effect starts: later shows return above, whether or not the entrance was
    // finished.
    hasMadeEntrance = true;
    if (!hasDrawnOnce_) {
        entranceWaitsForDraw_ = true;
    } else if (userReduceMotion) {
        fadeOnReveal_ = true;
    } else {
        entranceHolding_ = true;
        panel_->setAlpha(0);
        playEntrance();
    }
}

void OverlayPanelController::playEntrance() {
    appear([this] {
        entranceHolding_ = false;
        // If the view was rebuilt meanwhile, the alpha stays at 0 and firstFrameDrawn raises it,
        // since entranceHolding_ is already cleared.
        if (hasDrawnOnce_) panel_->setAlpha(1);
    });
}

// Plays the entrance in the chosen style. apply runs from the puff's callback, where the caller
// makes the cat visible; after that the cat either settles in place or, for the jump style, leaps
// to its target and lands.
void OverlayPanelController::appear(std::function<void()> apply) {
    const unsigned generation = ++effectGeneration_;
    cancelMovement();
    const auto steps = AppearMotion::steps(appearStyle, true);
    Point target = origin_;
    const AppearStyle style = appearStyle;
    if (style == AppearStyle::jump) {
        const double d = kJumpInWidths * boxSize_;
        const double dir = jumpDirection(target.x, d, true);
        // The take-off point. If it is off the screen, the whole jump is shifted. With a visible
        // range of 0 to 200, a box of 100 and a target of 50, d is 90; neither side has room, so
        // facing right g is -40. The target moves by 40 to 90 and the jump starts at 0.
        const double g = target.x - dir * d;
        if (const auto screen = currentScreen()) {
            const Rect& visible = screen->visibleFrame;
            if (visible.minX() > g) target.x += visible.minX() - g;
            if (g + boxSize_ > visible.maxX()) target.x -= g + boxSize_ - visible.maxX();
        }
        setOrigin({target.x - dir * d, target.y});
    }
    QPointer<OverlayPanelController> self(this);
    puff_->play(qtFrame(), *panel_, [self, apply, steps, style, target, generation] {
        // Runs before the check below, so the caller's step is not lost when a newer effect has
        // taken over.
        if (apply) apply();
        // A newer entrance or exit owns the window now.
        if (!self || generation != self->effectGeneration_) return;
        if (self->skView_) AppearAnimation::play(steps, *self->skView_, false);
        if (style != AppearStyle::jump) {
            const double last = steps.empty() ? 0 : steps.back().time;
            // If the last keyframe is at 0.4 s, the cat settles at 0.5 s.
            self->afterInEffect(generation, last + kSettleAfterKeyframes, [self] { self->settleAfterAppearing(); });
            return;
        }
        // Uses the renderer and not play, which would overwrite lastState_ and publish a pose that
        // is only part of the effect.
        self->renderer_->play(CatState::jump);
        self->renderer_->node().speed = 1;
        MovementEngine::Movement movement;
        movement.duration = kJumpInSeconds;
        movement.to = target;
        movement.revalidateAtEnd = true;
        self->movement_.animateMovement(std::move(movement));
        // Landing starts as the 0.34 s movement ends, and the cat settles 0.3 s after that.
        self->afterInEffect(generation, kJumpInSeconds, [self, generation] {
            self->renderer_->play(CatState::land);
            self->afterInEffect(generation, kLandSeconds, [self] { self->settleAfterAppearing(); });
        });
    });
}

// Removes what the effect left on the view and returns to the pose last asked for, which may have
// changed during the entrance.
void OverlayPanelController::settleAfterAppearing() {
    if (skView_) AppearAnimation::remove(*skView_);
    renderer_->play(lastState_);
    // A cat that is travelling or held by the user is not pulled to a floor halfway.
    if (!movement_.isMoving() && !isDragging) runPlacementCheck();
}

// Without a screen there is nothing to place the cat on, so the check is skipped.
void OverlayPanelController::runPlacementCheck() {
    if (!revalidatePlacement) return;
    if (const auto screen = currentScreen()) revalidatePlacement(*screen);
}

// Plays the exit in the chosen style. apply runs when the puff calls back, which is where the
// caller hides the cat, and atEnd goes to the puff as its end callback.
void OverlayPanelController::disappear(std::function<void()> apply, std::function<void()> atEnd) {
    // Leaving before the first frame: the entrance still waiting for it must not start later,
    // cancel this exit and leave a hidden cat on screen.
    entranceWaitsForDraw_ = false;
    const unsigned generation = ++effectGeneration_;
    cancelMovement();
    const auto steps = AppearMotion::steps(appearStyle, false);
    const Rect start = frame();
    const QRect startQt = qtFrame();
    QPointer<OverlayPanelController> self(this);
    // The view's animation is removed after apply, when the cat is meant to be out of sight, so
    // the next show starts from an unchanged view.
    auto wrapped = [self, apply] {
        if (apply) apply();
        if (self && self->skView_) AppearAnimation::remove(*self->skView_);
    };
    const double last = steps.empty() ? 0 : steps.back().time;
    switch (appearStyle) {
    case AppearStyle::puff: puff_->play(startQt, *panel_, apply, atEnd); return;
    case AppearStyle::pop:
        // Delays the shrinking so that its last keyframe meets the cloud's peak: steps lasting 0.2
        // s start 0.1 s after the cloud. Longer ones than 0.3 s start at once.
        afterInEffect(generation, std::max(kPuffPeakSeconds - last, 0.0), [self, steps] {
            if (self->skView_) AppearAnimation::play(steps, *self->skView_, true);
        });
        puff_->play(startQt, *panel_, [self, wrapped, startQt] {
            wrapped();
            if (self) self->sparkles_->play(startQt, *self->panel_);
        }, atEnd);
        return;
    case AppearStyle::jump: {
        renderer_->play(CatState::jump);
        if (skView_) AppearAnimation::play(steps, *skView_, true);
        // A box of 100 leaps 70 to the side: facing right from x = 300 it ends at 370, unless
        // jumpDirection turns the cat for lack of room.
        const double d = kJumpOutWidths * start.size.width;
        const double dir = jumpDirection(start.minX(), d, false);
        const double landingX = start.minX() + d * dir;
        // The sideways travel starts at 0.12 s and lasts 0.28 s, so it ends 0.4 s into the exit.
        afterInEffect(generation, kJumpOutStart, [self, landingX, start] {
            MovementEngine::Movement movement;
            movement.duration = kJumpOutSeconds;
            movement.to = {landingX, start.minY()};
            self->movement_.animateMovement(std::move(movement));
        });
        // The lift is a share of the cat's height: 0.5 with a height of 100 puts the cloud 50
        // above the starting line, where the leap ends.
        const double lift = steps.empty() ? 0 : steps.back().lift;
        // The cloud starts one peak time before the last keyframe, so with keyframes up to 0.5 s
        // it begins at 0.2 s.
        after(std::max(last - kPuffPeakSeconds, 0.0), [self, generation, wrapped, atEnd, landingX, start, lift] {
            // A newer effect took over before the cloud: the cat stays as it left it, but a
            // caller waiting for the end still hears of it.
            if (generation != self->effectGeneration_) {
                if (atEnd) atEnd();
                return;
            }
            const Rect cloud(landingX, start.minY() + lift * start.size.height, start.size.width, start.size.height);
            self->puff_->play(self->qtRect(cloud), *self->panel_, wrapped, atEnd);
        });
        return;
    }
    }
}

// Showing starts from transparent, runs apply and then fades in. Hiding fades out first and runs
// apply afterwards, while nothing can be seen.
void OverlayPanelController::fade(bool showing, std::function<void()> apply) {
    entranceWaitsForDraw_ = false;  // as for disappear: this fade replaces a waiting entrance
    const unsigned generation = ++effectGeneration_;
    if (showing) {
        panel_->setAlpha(0);
        if (apply) apply();
        animateAlpha(1, kFadeInSeconds, {});
        return;
    }
    QPointer<OverlayPanelController> self(this);
    // Cut short by anything but a newer effect (a hop's fade), the cat still goes.
    animateAlpha(0, kFadeOutSeconds, [self, generation, apply](AlphaAnimationEnd) {
        if (!self || generation != self->effectGeneration_) return;
        if (apply) apply();
        // Ordered out by now: opaque again for the next show.
        self->panel_->setAlpha(1);
    });
}

// With reduced motion the completion is the fade's apply step, otherwise it is the effect's end.
// The alpha goes to 0 inside the effect, because no caller hides the window at that point.
void OverlayPanelController::playExit(std::function<void()> completion) {
    if (userReduceMotion) {
        fade(false, std::move(completion));
        return;
    }
    QPointer<OverlayPanelController> self(this);
    disappear([self] {
        if (self) self->panel_->setAlpha(0);
    }, std::move(completion));
}

// Finds which way a jump goes and turns the cat if only the other way has room. On a screen from 0
// to 1000, a box of 100 at x = 920 facing right would end at 990 and stick out; 850 fits, so the
// cat turns left and the answer is -1. For an entrance, backwards tests the starting point behind
// the target instead. If neither side fits, the cat keeps its facing.
double OverlayPanelController::jumpDirection(double x, double distance, bool backwards) {
    const auto facingSign = [this] { return renderer_->facing() == CatFacing::right ? 1.0 : -1.0; };
    const double dir = facingSign();
    const auto screen = currentScreen();
    if (!screen) return dir;
    const Rect& visible = screen->visibleFrame;
    const auto fits = [&](double start) { return start >= visible.minX() && start + boxSize_ <= visible.maxX(); };
    const double preferred = backwards ? x - distance * dir : x + distance * dir;
    if (!fits(preferred)) {
        const double other = backwards ? x + distance * dir : x - distance * dir;
        if (fits(other)) renderer_->face(dir > 0 ? CatFacing::left : CatFacing::right);
    }
    // Read again, since the cat may just have been turned.
    return facingSign();
}

void OverlayPanelController::animateAlpha(double to, double seconds,
                                          std::function<void(AlphaAnimationEnd)> completion) {
    if (!alphaTimer_) alphaTimer_ = makeTimer_();
    // The running animation's caller hears first that it was cut short; what that caller starts
    // in turn is cut short by this one.
    for (;;) {
        alphaTimer_->stop();
        auto superseded = std::exchange(alphaCompletion_, {});
        if (!superseded) break;
        superseded(AlphaAnimationEnd::superseded);
    }
    // Starting from the alpha of the moment lets a new fade take over from a running one without a
    // jump.
    const double from = panel_->alpha();
    const Date start = now();
    alphaCompletion_ = std::move(completion);
    QPointer<OverlayPanelController> self(this);
    alphaTimer_->start(kAlphaTick, 0, true, [self, from, to, seconds, start] {
        if (!self) return;
        // A length of zero or less finishes on the first tick.
        double t = seconds > 0 ? std::clamp((self->now() - start) / seconds, 0.0, 1.0) : 1.0;
        // A tick within a microsecond of the end is the end (dates far from their reference
        // carry a little rounding).
        if (t > 1 - 1e-6) t = 1;
        self->panel_->setAlpha(from + (to - from) * t);
        if (t < 1) return;
        self->alphaTimer_->stop();
        // The slot is emptied before the call, so a completion that starts another animation is
        // not called a second time as superseded.
        if (auto finished = std::exchange(self->alphaCompletion_, {})) finished(AlphaAnimationEnd::finished);
    });
}

// Runs a step once after a delay, even if the effect that asked for it has been replaced; a step
// that must not outlive its effect goes through afterInEffect.
void OverlayPanelController::after(double seconds, std::function<void()> step) {
    // Timers that fired are let go here, never inside their own callback.
    std::erase_if(steps_, [](const std::unique_ptr<CoordinatorTimer>& timer) { return !timer->isActive(); });
    steps_.push_back(makeTimer_());
    QPointer<OverlayPanelController> self(this);
    steps_.back()->start(std::max(seconds, 0.0), 0, false, [self, step] {
        if (self && step) step();
    });
}

// The step runs only while the controller lives and the effect is current, which is why the steps
// given to it use self without testing it.
void OverlayPanelController::afterInEffect(unsigned generation, double seconds, std::function<void()> step) {
    QPointer<OverlayPanelController> self(this);
    after(seconds, [self, generation, step] {
        if (self && generation == self->effectGeneration_) step();
    });
}

// --- right click ---

void OverlayPanelController::presentContextMenu(Point at) {
    // A handler for the cat's menu replaces the one built below, provided there is a view to show
    // it on.
    if (onShowCatMenu && panel_->content()) {
        onShowCatMenu(at, panel_->content());
        return;
    }
    // At most one menu is open. If the last one already deleted itself on closing, this deletes
    // null and does nothing.
    delete contextMenu_.data();
    auto* menu = new QMenu(panel_.get());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (CatContextAction action : PanelContextActions::all) {
        QAction* item = menu->addAction(PanelContextActions::title(action));
        item->setData(QVariant::fromValue(action));
        connect(item, &QAction::triggered, this, [this, item] { contextMenuItemSelected(item); });
    }
    contextMenu_ = menu;
    // popup returns at once and does not wait for a choice, so the menu lives on the heap and
    // deletes itself when closed.
    menu->popup(screens_.toQt(at).toPoint());
}

void OverlayPanelController::contextMenuItemSelected(QAction* item) {
    if (!item) return;
    const QVariant data = item->data();
    // An item that carries no action of this type is ignored instead of being read as a default
    // one.
    if (data.metaType() != QMetaType::fromType<CatContextAction>()) return;
    if (onContextMenuAction) onContextMenuAction(data.value<CatContextAction>());
}

// --- observers ---

void OverlayPanelController::observeWake() {
    QPointer<OverlayPanelController> self(this);
    if (displaySleep_) {
        wakeObservers_.push_back(connect(displaySleep_, &DisplaySleep::asleepChanged, this, [this](bool asleep) {
            // Updated before anyone is told, because a listener may call setRendering, which reads
            // it.
            displaysAsleep_ = asleep;
            if (onDisplaysAsleepChanged) onDisplaysAsleepChanged(asleep);
            // The view is replaced on waking and not just resumed.
            if (!asleep) rebuildRenderView(QStringLiteral("wake"));
        }));
    }
    if (sessionEvents_) {
        wakeObservers_.push_back(connect(sessionEvents_, &SessionEvents::didWake, this,
                                         [this] { rebuildRenderView(QStringLiteral("wake")); }));
    }
}

void OverlayPanelController::observeWindow() {
    QWindow* window = panel_->windowHandle();
    // show calls this each time; the same window must not get a second connection.
    if (!window || window == observedWindow_) return;
    if (observedWindow_) observedWindow_->removeEventFilter(this);
    observedWindow_ = window;
    window->installEventFilter(this);
    // Another screen may have another pixel ratio, so the renderer's scale follows the window.
    connect(window, &QWindow::screenChanged, this, [this] {
        renderer_->setBackingScale(panel_->devicePixelRatioF());
        if (onDrawingChanged) onDrawingChanged();
    });
}

// Listens to three objects: the native window for exposure, the view for hover and the panel for a
// new window id. Events are observed and passed on, never consumed.
bool OverlayPanelController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == observedWindow_ && event->type() == QEvent::Expose && observedWindow_->isExposed()) {
        // Time spent covered is not a stall.
        scene_->lastFrameAt = now();
    } else if (watched == skView_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        if (onHoverChanged) onHoverChanged(event->type() == QEvent::Enter);
    } else if (watched == panel_.get() && event->type() == QEvent::WinIdChange) {
        // A new id can mean a new native window, so the filter and the screen connection have to
        // move to it.
        observeWindow();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace whiskerly
