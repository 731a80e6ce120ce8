#pragma once

#include "CatPacks/CatState.h"
#include "CatPacks/MotionEffects.h"
#include "Desktop/CatBehaviorEngine.h"
#include "Desktop/CatInterrupt.h"
#include "Desktop/CatTransition.h"
#include "Desktop/CatVisibilityState.h"
#include "Desktop/NapRequests.h"
#include "Desktop/OutOfTheWayMove.h"
#include "Platform/Clock.h"
#include "Platform/Date.h"
#include "Platform/CoordinatorTimer.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

class CatPanel;
struct ScreenInfo;

// Makes the desktop cat live: ticks the behaviour engine and shows every pose it picks on the
// cat's panel, keeps the reasons the cat is hidden or still, queues the reminders' cues, runs
// naps and freezes a cat that sleeps through an away nap, and performs the moves that get the
// cat out of the way. Every other component changes the cat's pose through this controller.
// Main thread only.
class CatController final : public QObject {
    Q_OBJECT
public:
    using TimerFactory = std::function<std::unique_ptr<CoordinatorTimer>()>;

    // Whether the energy saver alone calms the cat, or the user (or the system) asked for less motion.
    enum class Routine { usual, calm };
    // How a step aside moves: a hop may cut a walking step aside short.
    enum class StepStyle { walk, hop };

    static constexpr double tickInterval = 0.2;
    static constexpr double frozenTickInterval = 1.0;
    static constexpr double tickToleranceShare = 0.25;
    // Half a second late at most: the presence poll (2 s, within half a second) then falls in
    // step with the frozen tick and shares its wake-ups.
    static constexpr double frozenTickTolerance = 0.5;
    static constexpr double cueWait = 8.0;
    static constexpr double talkDelay = 1.1;  // the wake pose, and a breath
    static constexpr double glanceRetryDelay = 0.25;
    static constexpr int glanceLastAttempt = 7;

    // `clock` times the engine, the cues, the freeze and the drawing check: a steady clock, so
    // that setting the system time neither stretches nor cuts them short. It must be the
    // panel's, whose scene stamps its frames on it. Engine, panel and clock must outlive the
    // controller.
    CatController(CatBehaviorEngine& engine, CatPanel& panel, const Clock& clock, TimerFactory timers,
                  QObject* parent = nullptr);
    ~CatController() override;

    // Called at once when the cat's overall visibility changes: true when it is now shown.
    std::function<void(bool visible)> onVisibilityChanged;
    // Runs once, the first time the panel is shown.
    std::function<void()> onFirstVisible;

    // Plays the engine's pose and starts ticking; showing the panel is syncPanelVisibility's.
    void start();
    void stopTicking();

    // Hidden by the user, a full-screen application or safe mode; the launch hold does not count.
    bool isHidden() const { return visibility_.isHidden(); }
    const CatVisibilityState& visibility() const { return visibility_; }
    CatState state() const { return engine_.currentState(); }
    bool isNapping() const { return engine_.isNapping(); }
    bool isFrozen() const { return frozen_; }
    bool isScreenLocked() const { return screenLocked_; }
    bool isDisplaysAsleep() const { return displaysAsleep_; }
    bool isLaunchHeld() const { return launchHeld_; }
    bool isPanelShown() const { return panelShown_; }
    bool hasPendingCue() const { return pendingCue_.has_value(); }
    bool isTicking() const;

    // --- visibility and conditions ---
    void setFullscreenSuppressed(bool on);
    void setSafeModeHidden(bool on);
    void setLaunchHeld(bool held);
    void setScreenLocked(bool locked);
    void setDisplaysAsleep(bool asleep);
    void syncPanelVisibility();

    // --- poses ---
    // A refused interrupt changes nothing.
    void interrupt(const CatInterrupt& what);
    // One cue at a time: a new one replaces the pending one, whose callback then never runs.
    // `onStarted` runs once the cue pose begins, at once while the cat is hidden, or when the
    // engine has not taken the cue within 8 s.
    void queueCue(const CatInterrupt& cue, std::function<void()> onStarted);
    // Forgets the pending cue without its callback.
    void dropPendingCue();
    // Wakes a shown, sleeping cat that is not napping and runs `then` once it is awake, unless
    // the cat was hidden or the screen locked by then; otherwise runs `then` at once.
    void wakeToTalk(std::function<void()> then);
    // An idle or sitting cat glances at the user; a waking one is asked again shortly.
    void lookAtYou(int attempt = 0);
    // True when the engine took the sad pose.
    bool beSad(double seconds, CatBehaviorEngine::SadLength length);
    void setMotionLevel(MotionLevel level, Routine routine);

    // --- naps ---
    void beginNap(NapReason reason);
    void endNap(NapReason reason);
    void setAwayNap(bool on);

    // --- moves ---
    // Walks off the Dock when it can, else puts the cat on that screen's floor.
    void hopDown(const ScreenInfo& screen);
    bool canStepAside(StepStyle style) const;
    void stepAside(const OutOfTheWayMove& move, StepStyle style);
    // The panel's question when a walking cat reaches the Dock's edge: true when it jumps.
    bool handleDockEdge(CatBehaviorEngine::DockEdge edge);

private:
    struct PendingCue {
        CatInterrupt interrupt;
        Date deadline;
        std::function<void()> onStarted;
        bool requested = false;
    };

    void syncRendering();
    // On screen and not locked away.
    bool isDrawn() const { return !isHidden() && panelShown_ && !screenLocked_; }
    void startTicking();
    void tick();
    void apply(const CatTransition& transition);
    void showOrClose(CatState state);
    void attemptPendingCue();
    void followDock();
    void updateFreeze();
    void setFrozen(bool on);
    void stepAsideWalk(double toX, StepStyle style);
    void stepAsideJump(double toX, bool down);
    // Sets the window in which a step aside counts as running, and what kind it is.
    void markSteppingAside(double seconds, bool walking, bool offDock);
    QStringList refusalReasons() const;
    QString surfaceName() const;
    // Runs `step` after `seconds` unless the controller is gone by then.
    void after(double seconds, std::function<void()> step);

    CatBehaviorEngine& engine_;
    CatPanel& panel_;
    const Clock& clock_;
    TimerFactory timers_;
    std::unique_ptr<CoordinatorTimer> tickTimer_;
    std::vector<std::unique_ptr<CoordinatorTimer>> delayed_;
    CoordinatorTimer* firing_ = nullptr;
    CatVisibilityState visibility_;
    std::optional<PendingCue> pendingCue_;
    bool screenLocked_ = false;
    bool displaysAsleep_ = false;
    NapRequests naps_;
    bool frozen_ = false;
    std::optional<Date> sleepingSince_;
    Date steppingAsideUntil_ = Date::distantPast();
    bool walkingAside_ = false;
    bool walkingOffDockAside_ = false;
    bool launchHeld_ = false;
    bool panelShown_ = false;
};

}  // namespace whiskerly
