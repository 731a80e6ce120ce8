/*
 * Drives the cat from a repeating tick: the engine decides the next pose, and each transition it
 * returns is shown on the panel through apply or, for steps aside, showOrClose. Hiding, screen
 * lock, display sleep and freezing each affect what the panel renders and whether the tick runs,
 * so their setters end in a sync of both. A waiting cue is retried by the tick until the engine
 * takes it or its deadline passes. Steps aside are first checked against the current state, then
 * accepted by the engine or the panel, and remembered as a time window that refuses further ones.
 */
#include "Desktop/CatController.h"

#include "Desktop/CatPanel.h"
#include "Desktop/EnergyPolicy.h"
#include "Platform/Log.h"

#include <QPointer>
#include <algorithm>

namespace whiskerly {

namespace {

// Windows in which a step aside counts as running, after its start.
constexpr double reducedMotionHopWindow = 3.0;
// Twice hopDuration, so the window outlasts the hop itself by 0.6 s.
constexpr double hopWindow = 1.2;
constexpr double walkWindowExtra = 0.5;
constexpr double dockWalkWindowExtra = 1.5;
constexpr double landingWindow = 0.6;
constexpr double hopDuration = 0.6;
constexpr double asidePace = 2.0;
constexpr double dropToFloorDuration = 0.4;
constexpr double glanceHoldExtra = 0.5;
// A target this many cat widths away is reached by walking off the Dock rather than a hop.
constexpr double farJumpWidths = 2.5;

}  // namespace

CatController::CatController(CatBehaviorEngine& engine, CatPanel& panel, const Clock& clock, TimerFactory timers,
                             QObject* parent)
    : QObject(parent), engine_(engine), panel_(panel), clock_(clock), timers_(std::move(timers)) {
    // The panel outlives the controller and holds these callbacks, hence the guarded pointer: with
    // the controller gone, the edge question is answered with false.
    QPointer<CatController> self(this);
    panel_.setOnDockEdge([self](bool mustJump) {
        return self && self->handleDockEdge(mustJump ? CatBehaviorEngine::DockEdge::certain
                                                     : CatBehaviorEngine::DockEdge::uncertain);
    });
    panel_.setOnDrawingChanged([self] {
        if (!self) return;
        self->setFrozen(false);
        // Reset here as well, because setFrozen returns early for a cat that is not frozen, and
        // the wait before freezing has to begin again.
        self->sleepingSince_.reset();
    });
}

CatController::~CatController() = default;

bool CatController::isTicking() const { return tickTimer_ && tickTimer_->isActive(); }

// --- start and ticking ---

void CatController::start() {
    (void)visibility_.setUserHidden(engine_.currentState() == CatState::hidden);
    panel_.play(engine_.currentState());
    startTicking();
}

void CatController::startTicking() {
    // A running timer keeps its old interval, so a change of pace needs stopTicking first, as
    // setFrozen does.
    if (isTicking()) return;
    if (!tickTimer_) tickTimer_ = timers_();
    const double interval = frozen_ ? frozenTickInterval : tickInterval;
    // The tick's exact moment does not matter: a quarter of its interval lets it share the
    // wake-up of a frame drawn anyway, even at the energy saver's 4 frames a second.
    const double tolerance = frozen_ ? frozenTickTolerance : interval * tickToleranceShare;
    QPointer<CatController> self(this);
    tickTimer_->start(interval, tolerance, true, [self] {
        if (self) self->tick();
    });
}

void CatController::stopTicking() {
    if (tickTimer_) tickTimer_->stop();
}

// One beat of the cat's life. The order matters: the Dock is followed and the cue tried before the
// engine may pick a pose of its own.
void CatController::tick() {
    if (screenLocked_ || displaysAsleep_) {
        // Dormant: only a waiting cue keeps the tick alive, so its requester is not left hanging.
        attemptPendingCue();
        // The attempt may have put the cue back, so the tick stops only once nothing waits.
        // syncRendering starts it again when the screen is unlocked or the displays wake.
        if (!pendingCue_) stopTicking();
        return;
    }
    if (frozen_) {
        // A frozen cat's tick does nothing unless a cue waits; the cue then unfreezes the cat and
        // the rest of the tick runs as usual.
        if (!pendingCue_) return;
        setFrozen(false);
    }
    panel_.checkRenderHealth(clock_.now());
    followDock();
    attemptPendingCue();
    if (const auto transition = engine_.tick(clock_.now())) {
        apply(*transition);
        // The new pose may be the one the cue was waiting for, so it is tried again now instead of
        // 0.2 s later.
        attemptPendingCue();
    }
    updateFreeze();
}

// --- visibility ---

void CatController::setFullscreenSuppressed(bool on) {
    const auto changed = visibility_.setFullscreenSuppressed(on);
    // The panel is synced even when the overall visibility stays the same, and before the
    // callback, so listeners find it up to date.
    syncPanelVisibility();
    if (changed && onVisibilityChanged) onVisibilityChanged(*changed);
}

void CatController::setSafeModeHidden(bool on) {
    const auto changed = visibility_.setSafeModeHidden(on);
    syncPanelVisibility();
    if (changed && onVisibilityChanged) onVisibilityChanged(*changed);
}

void CatController::setLaunchHeld(bool held) {
    if (held == launchHeld_) return;
    launchHeld_ = held;
    syncPanelVisibility();
}

void CatController::setScreenLocked(bool locked) {
    // Locking does not stop the tick here: the next tick sees the flag and stops itself once no
    // cue waits.
    screenLocked_ = locked;
    syncRendering();
}

void CatController::setDisplaysAsleep(bool asleep) {
    displaysAsleep_ = asleep;
    // Displays that wake unfreeze the cat, so it moves again at once instead of waiting for a cue
    // or a new pose.
    if (!asleep) setFrozen(false);
    syncRendering();
}

void CatController::syncPanelVisibility() {
    const bool hidden = isHidden();
    // Must come before stopTicking below, because unfreezing restarts a running tick.
    if (hidden) setFrozen(false);
    panel_.setRendering(hidden || launchHeld_, screenLocked_, frozen_ || displaysAsleep_);
    if (!hidden && !launchHeld_) {
        startTicking();
        // Guards show and orderOut, so that repeated syncs with the same outcome leave the panel
        // alone.
        if (!panelShown_) {
            panelShown_ = true;
            panel_.show();
            if (onFirstVisible) {
                // Cleared first: a re-entrant sync must not run it twice.
                auto firstVisible = std::move(onFirstVisible);
                onFirstVisible = nullptr;
                firstVisible();
            }
        }
        return;
    }
    // A hidden cat's cue is settled here, since the tick that would retry it stops next.
    attemptPendingCue();
    stopTicking();
    if (panelShown_) {
        panelShown_ = false;
        panel_.orderOut();
    }
}

void CatController::syncRendering() {
    panel_.setRendering(isHidden(), screenLocked_, frozen_ || displaysAsleep_);
    // A cat held back at launch stays without a tick, as syncPanelVisibility leaves it.
    if (!isHidden() && !launchHeld_ && !screenLocked_ && !displaysAsleep_) startTicking();
}

// --- poses ---

void CatController::apply(const CatTransition& transition) {
    // A new pose always ends the freeze, or the panel would not be drawing it.
    setFrozen(false);
    showOrClose(transition.to);
    switch (transition.to) {
    case CatState::walk:
        panel_.walk(transition.plannedDuration);
        break;
    case CatState::jump:
        panel_.jump(transition.plannedDuration);
        break;
    case CatState::land:
        // Walking off the Dock for 4 s opens a window of 5.5 s; a landing at 4.3 s shortens it to
        // 4.9 s. The flag is cleared so that a later, ordinary landing leaves the window alone.
        if (walkingOffDockAside_) {
            walkingOffDockAside_ = false;
            // A landing only ever brings the end of the step aside closer.
            steppingAsideUntil_ = std::min(steppingAsideUntil_, clock_.now() + landingWindow);
            qCInfo(Log::outOfTheWay).noquote() << QStringLiteral("Stepped aside: landed off the Dock");
        }
        break;
    default:
        break;
    }
}

// Shows a pose, with an entrance or exit when the cat's overall visibility changes. Without such a
// change the pose plays at once; otherwise it is handed to the panel as the animation's step, and
// syncing the panel waits for that step too.
void CatController::showOrClose(CatState state) {
    const auto changed = visibility_.setUserHidden(state == CatState::hidden);
    if (!changed) {
        panel_.play(state);
        syncPanelVisibility();
        return;
    }
    const bool visible = *changed;
    panel_.setHasMadeEntrance(true);
    QPointer<CatController> self(this);
    auto applyStep = [self, state] {
        if (!self) return;
        // The user may have hidden the cat again while the animation ran.
        self->panel_.play(self->visibility_.userHidden ? CatState::hidden : state);
        self->syncPanelVisibility();
    };
    if (panel_.userReduceMotion())
        panel_.fade(visible, std::move(applyStep));
    else if (visible)
        panel_.appear(std::move(applyStep));
    else
        panel_.disappear(std::move(applyStep), {});
    // Told now rather than in applyStep, so listeners need not wait for the animation.
    if (onVisibilityChanged) onVisibilityChanged(visible);
}

void CatController::interrupt(const CatInterrupt& what) {
    if (const auto transition = engine_.requestInterrupt(what, clock_.now())) apply(*transition);
}

void CatController::queueCue(const CatInterrupt& cue, std::function<void()> onStarted) {
    pendingCue_ = PendingCue{cue, clock_.now() + cueWait, std::move(onStarted), false};
    attemptPendingCue();
    // Retried by the tick, even if the tick had stopped.
    if (pendingCue_ && !isHidden()) startTicking();
}

void CatController::dropPendingCue() { pendingCue_.reset(); }

// Settles the waiting cue or puts it back. A cue first has to be accepted by the engine, then may
// wait while the engine bridges to its pose, and its callback runs at the end of either path or at
// the deadline.
void CatController::attemptPendingCue() {
    if (!pendingCue_) return;
    // Taken out before anything else runs: apply and the callback can lead back here or queue
    // another cue, and must find this one gone so that it cannot run twice.
    PendingCue cue = std::move(*pendingCue_);
    pendingCue_.reset();
    const auto started = [&cue] {
        if (cue.onStarted) cue.onStarted();
    };
    if (isHidden()) {
        started();
        return;
    }
    const Date now = clock_.now();
    if (!cue.requested) {
        if (const auto transition = engine_.requestInterrupt(cue.interrupt, now)) {
            apply(*transition);
            // A cue queued while the pose was applied has replaced this one.
            if (pendingCue_) return;
            if (engine_.isBridgingCue()) {
                // Remembers that the engine has accepted the cue, so later attempts only wait for
                // the bridge to end instead of requesting it again.
                cue.requested = true;
                pendingCue_ = std::move(cue);
                return;
            }
        } else if (now < cue.deadline) {
            // A cue queued at 0 s has its deadline at 8 s: a refusal at 7.9 s puts it back, while
            // one at 8 s falls through to the callback without the pose.
            pendingCue_ = std::move(cue);
            return;
        }
    } else if (engine_.isBridgingCue() && now < cue.deadline) {
        pendingCue_ = std::move(cue);
        return;
    }
    started();
}

void CatController::wakeToTalk(std::function<void()> then) {
    if (!isHidden() && state() == CatState::sleep && !isNapping()) {
        // If the engine refuses to wake the cat, control falls through and the step still runs at
        // once, so the caller is not left waiting.
        if (const auto transition = engine_.requestInterrupt(CatInterrupts::WakeToTalk{}, clock_.now())) {
            apply(*transition);
            if (!then) return;
            QPointer<CatController> self(this);
            after(talkDelay, [self, then = std::move(then)] {
                // Hidden or locked away meanwhile: no bubble goes up where the cat was.
                if (self && self->isDrawn()) then();
            });
            return;
        }
    }
    if (then) then();
}

void CatController::lookAtYou(int attempt) {
    if (isHidden() || frozen_ || screenLocked_ || isNapping()) return;
    switch (state()) {
    case CatState::idle:
    case CatState::sit:
        // Held a little past the glance, so that no new pose cuts it off.
        if (const auto glance = panel_.lookAtViewer()) engine_.holdPose(*glance + glanceHoldExtra, clock_.now());
        break;
    case CatState::wake:
        // Attempts 0 to 7 each schedule another, which makes eight retries 0.25 s apart: a cat
        // still waking after about 2 s is left alone.
        if (attempt <= glanceLastAttempt) {
            QPointer<CatController> self(this);
            after(glanceRetryDelay, [self, attempt] {
                if (self) self->lookAtYou(attempt + 1);
            });
        }
        break;
    default:
        break;
    }
}

bool CatController::beSad(double seconds, CatBehaviorEngine::SadLength length) {
    if (isHidden()) return false;
    const auto transition = engine_.beSad(seconds, length, clock_.now());
    if (transition) apply(*transition);
    return transition.has_value();
}

void CatController::setMotionLevel(MotionLevel level, Routine routine) {
    const bool reduced = level == MotionLevel::reduced;
    engine_.setCalmRoutine(routine == Routine::calm);
    panel_.setReduceMotion(reduced);
    // Only a wish for less motion replaces movement by fading and reappearing. The energy saver's
    // calm routine reduces motion but keeps the ordinary entrances and steps.
    panel_.setUserReduceMotion(reduced && routine == Routine::usual);
    // Comes after the panel's flags, because the transition is shown through code that reads them.
    if (const auto transition = engine_.setMotionLevel(level, clock_.now())) apply(*transition);
}

// --- naps ---

void CatController::beginNap(NapReason reason) {
    if (!naps_.add(reason)) return;
    if (const auto transition = engine_.beginNap(clock_.now())) apply(*transition);
}

void CatController::endNap(NapReason reason) {
    const bool emptied = naps_.remove(reason);
    // Freezing belongs to the away nap, so the cat unfreezes even when another reason keeps it
    // napping.
    if (reason == NapReason::away) setFrozen(false);
    if (!emptied) return;
    if (const auto transition = engine_.endNap(clock_.now())) apply(*transition);
}

void CatController::setAwayNap(bool on) {
    // The request may repeat the current state; an unchanged one must neither restart nor end the
    // nap.
    if (on == naps_.contains(NapReason::away)) return;
    if (on)
        beginNap(NapReason::away);
    else
        endNap(NapReason::away);
}

// --- freezing ---

void CatController::updateFreeze() {
    // Freezes a cat seen asleep in an away nap for freezeAfterSleep. The first tick that meets the
    // conditions only notes the time, and a tick on which one of them fails clears it, so the
    // sleep must be unbroken.
    if (!frozen_ && naps_.contains(NapReason::away) && state() == CatState::sleep && !isHidden() &&
        !panel_.hasPendingClip()) {
        const Date now = clock_.now();
        if (!sleepingSince_)
            sleepingSince_ = now;
        else if (now - *sleepingSince_ >= EnergyPolicy::freezeAfterSleep)
            setFrozen(true);
        return;
    }
    sleepingSince_.reset();
}

void CatController::setFrozen(bool on) {
    if (on == frozen_) return;
    // Set before syncRendering and startTicking, which both read it to choose the drawing state
    // and the interval.
    frozen_ = on;
    if (!on) sleepingSince_.reset();
    qCInfo(Log::render).noquote() << QStringLiteral("Cat %1").arg(on ? QStringLiteral("frozen") : QStringLiteral("unfrozen"));
    syncRendering();
    if (isTicking()) {
        // Restarted so that the interval follows: 1 s frozen, 0.2 s otherwise.
        stopTicking();
        startTicking();
    }
}

// --- moves ---

void CatController::hopDown(const ScreenInfo& screen) {
    // Walking off needs both a plan from the panel and the engine's consent; when either is
    // missing, the cat is placed on the floor directly.
    if (!isHidden()) {
        if (const auto duration = panel_.planWalkOffDock(screen, 1.0)) {
            if (const auto transition = engine_.walkOffDock(*duration, clock_.now())) {
                // The Dock's edge then makes the cat jump.
                apply(*transition);
                return;
            }
        }
    }
    panel_.placeOnBottomFloor(screen);
    syncPanelVisibility();
}

bool CatController::handleDockEdge(CatBehaviorEngine::DockEdge edge) {
    // The engine decides whether the cat jumps. The jump is already applied when true is returned,
    // so the panel must not start another.
    if (const auto transition = engine_.reachedDockEdge(clock_.now(), edge)) {
        if (walkingOffDockAside_)
            qCInfo(Log::outOfTheWay).noquote() << QStringLiteral("Stepped aside: jumping off the Dock's edge");
        apply(*transition);
        return true;
    }
    if (walkingOffDockAside_)
        qCInfo(Log::outOfTheWay).noquote()
            << QStringLiteral("Stepped aside: at the Dock's edge, but no jump (%1)").arg(toString(state()));
    return false;
}

void CatController::followDock() {
    // A cat in the air, landing, held by the user or hidden is left where it is; the next suitable
    // tick catches up with the Dock.
    const CatState current = state();
    if (current == CatState::jump || current == CatState::land || current == CatState::dragged ||
        current == CatState::hidden)
        return;
    if (panel_.reduceMotion() && panel_.isIdleOnDockWithPerchingOff()) {
        panel_.dropToFloor(dropToFloorDuration, {});
        return;
    }
    if (const auto target = panel_.dockRideTarget()) {
        if (current == CatState::walk) {
            // The walk ends first, so that it and the ride do not both move the cat.
            if (const auto transition = engine_.stopWalk(clock_.now())) apply(*transition);
        }
        panel_.ride(*target);
    }
}

// Collects every cause that holds, for the log line of a refused step. The conditions mirror
// canStepAside and must change with it, except that the running window is listed whatever the
// style.
QStringList CatController::refusalReasons() const {
    const Date now = clock_.now();
    QStringList reasons;
    if (isHidden()) reasons << QStringLiteral("hidden");
    if (frozen_) reasons << QStringLiteral("frozen");
    if (screenLocked_ || displaysAsleep_) reasons << QStringLiteral("dormant");
    if (now < steppingAsideUntil_) reasons << QStringLiteral("still stepping aside");
    if (!engine_.canStepAside(now)) reasons << QStringLiteral("busy (%1)").arg(toString(state()));
    if (panel_.isDragging() || panel_.hopInFlight() || panel_.rideInFlight())
        reasons << QStringLiteral("moving (drag, hop or Dock ride)");
    return reasons;
}

// During a 3 s walk aside, marked for 3.5 s, another walk is refused but a hop may pass. A walk
// off the Dock is not marked as walking, so even a hop is refused until its window ends.
bool CatController::canStepAside(StepStyle style) const {
    if (isHidden() || frozen_ || screenLocked_ || displaysAsleep_) return false;
    const Date now = clock_.now();
    // Only a hop may cut a walking step aside short.
    if (now < steppingAsideUntil_ && !(style == StepStyle::hop && walkingAside_)) return false;
    if (!engine_.canStepAside(now)) return false;
    return !(panel_.isDragging() || panel_.hopInFlight() || panel_.rideInFlight());
}

void CatController::markSteppingAside(double seconds, bool walking, bool offDock) {
    // All three are replaced together, so that a hop which cuts a walk short leaves no stale flag
    // behind.
    steppingAsideUntil_ = clock_.now() + seconds;
    walkingAside_ = walking;
    walkingOffDockAside_ = offDock;
}

QString CatController::surfaceName() const {
    const auto surfaces = panel_.surfacesForOutOfTheWay();
    return surfaces && surfaces->current.kind == SurfaceKind::dockTop ? QStringLiteral("the Dock")
                                                                       : QStringLiteral("the floor");
}

void CatController::stepAside(const OutOfTheWayMove& move, StepStyle style) {
    if (!canStepAside(style)) {
        qCInfo(Log::outOfTheWay).noquote()
            << QStringLiteral("Stepped aside: refused (%1)").arg(refusalReasons().join(QStringLiteral(", ")));
        return;
    }
    std::visit(
        [this, style](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, OutOfTheWayMove::Walk>)
                stepAsideWalk(value.toX, style);
            else if constexpr (std::is_same_v<T, OutOfTheWayMove::JumpDown>)
                stepAsideJump(value.thenWalkToX, true);
            else if constexpr (std::is_same_v<T, OutOfTheWayMove::JumpUp>)
                stepAsideJump(value.thenWalkToX, false);
        },
        move.value);
}

// Goes along the current surface in one of three ways: vanishing and reappearing, hopping, or
// walking. The window is marked only once the step is certain, so a refusal does not block the
// next attempt.
void CatController::stepAsideWalk(double toX, StepStyle style) {
    if (panel_.userReduceMotion()) {
        // The cat vanishes and reappears there instead of moving.
        const auto surfaces = panel_.surfacesForOutOfTheWay();
        if (!surfaces) return;
        markSteppingAside(reducedMotionHopWindow, false, false);
        qCInfo(Log::outOfTheWay).noquote() << QStringLiteral("Stepped aside: appear-style hop (Reduce Motion)");
        panel_.hop(toX, surfaces->current.kind);
        return;
    }
    if (style == StepStyle::hop && engine_.motionLevel() == MotionLevel::full) {
        if (const auto transition = engine_.stepAsideJump(hopDuration, clock_.now())) {
            markSteppingAside(hopWindow, false, false);
            // Not apply, which for a jump pose would also start the panel's own jump; hopAlong
            // moves the cat to toX instead.
            showOrClose(transition->to);
            qCInfo(Log::outOfTheWay).noquote() << QStringLiteral("Stepped aside: hop along %1").arg(surfaceName());
            panel_.hopAlong(toX, hopDuration);
            return;
        }
        // A refused hop walks instead.
    }
    const auto duration = panel_.walkDuration(toX, asidePace);
    if (!duration) return;
    const auto transition = engine_.stepAside(*duration, clock_.now());
    if (!transition) return;
    markSteppingAside(*duration + walkWindowExtra, true, false);
    showOrClose(transition->to);
    qCInfo(Log::outOfTheWay).noquote() << QStringLiteral("Stepped aside: walk along %1 (%2 motion, %3 s)")
                                              .arg(surfaceName(),
                                                   engine_.motionLevel() == MotionLevel::reduced
                                                       ? QStringLiteral("calm")
                                                       : QStringLiteral("full"),
                                                   QString::number(*duration, 'f', 1));
    panel_.walkTo(toX, *duration, asidePace);
}

// Changes surface, down to the floor or up to the Dock. A distant target below is approached by
// walking off the Dock's end; everything else is a direct jump.
void CatController::stepAsideJump(double toX, bool down) {
    if (panel_.userReduceMotion()) {
        markSteppingAside(reducedMotionHopWindow, false, false);
        panel_.hop(toX, down ? SurfaceKind::screenBottom : SurfaceKind::dockTop);
        return;
    }
    const Rect frame = panel_.frame();
    // A cat 100 wide centred at 500 walks off for targets below 250 or above 750; exactly 250 away
    // still hops. Without a screen or a plan the direct jump below is used.
    if (down && std::abs(toX - frame.midX()) > farJumpWidths * frame.width()) {
        if (const auto screen = panel_.currentScreen()) {
            if (const auto duration = panel_.planWalkOffDock(*screen, asidePace)) {
                // The jump comes at the Dock's edge, and the landing ends the step aside.
                if (const auto transition = engine_.stepAside(*duration, clock_.now())) {
                    markSteppingAside(*duration + dockWalkWindowExtra, false, true);
                    showOrClose(transition->to);
                    qCInfo(Log::outOfTheWay).noquote()
                        << QStringLiteral("Stepped aside: walk to the Dock's end, then hop down");
                    panel_.walk(*duration);
                }
                // Returns even if the engine refused the walk: the direct jump is for a missing
                // plan, not a second try.
                return;
            }
        }
    }
    const auto transition = engine_.stepAsideJump(hopDuration, clock_.now());
    if (!transition) return;
    markSteppingAside(hopWindow, false, false);
    showOrClose(transition->to);
    qCInfo(Log::outOfTheWay).noquote()
        << QStringLiteral("Stepped aside: hop %1").arg(down ? QStringLiteral("down") : QStringLiteral("up"));
    // The target counts here only for its side, which sets the heading and the facing before the
    // jump; straight below or above counts as right.
    const bool right = toX >= frame.midX();
    panel_.setHeading(right ? 1.0 : -1.0);
    panel_.face(right ? CatFacing::right : CatFacing::left);
    panel_.changeSurfaceJump(hopDuration);
}

// --- delayed steps ---

void CatController::after(double seconds, std::function<void()> step) {
    // Spent timers go, except the one whose step is running now.
    std::erase_if(delayed_, [this](const auto& timer) { return !timer->isActive() && timer.get() != firing_; });
    auto timer = timers_();
    CoordinatorTimer* raw = timer.get();
    QPointer<CatController> self(this);
    raw->start(seconds, 0, false, [self, raw, step = std::move(step)] {
        if (!self || !step) return;
        // The step may call after again, as the glance retries do, and the sweep above must not
        // destroy the timer whose closure is running. The previous value is restored in case one
        // step fires inside another.
        CoordinatorTimer* outer = self->firing_;
        self->firing_ = raw;
        step();
        if (self) self->firing_ = outer;
    });
    delayed_.push_back(std::move(timer));
}

}  // namespace whiskerly
