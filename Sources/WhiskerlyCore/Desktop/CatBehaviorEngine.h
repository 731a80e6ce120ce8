#pragma once

#include "CatPacks/CatManifest.h"
#include "CatPacks/CatState.h"
#include "CatPacks/MotionEffects.h"
#include "Desktop/ActivityLevel.h"
#include "Desktop/CatInterrupt.h"
#include "Desktop/CatTransition.h"
#include "Desktop/WeightedAction.h"
#include "Platform/Clock.h"
#include "Platform/ClosedRange.h"
#include "Platform/Date.h"
#include "Platform/RandomSource.h"

#include <array>
#include <map>
#include <optional>
#include <set>

namespace whiskerly {

// Decides the desktop cat's pose from moment to moment. Owns no timer or window; every operation
// that changes the pose returns the transition for the panel to show, none when nothing changed.
// The random draws are made in a fixed order, so a seeded source and given times repeat exactly.
// Main thread only.
class CatBehaviorEngine {
public:
    // Whether a walking cat at the end of the Dock must jump, or jumps by chance.
    enum class DockEdge { certain, uncertain };
    // How a sad pose's length is taken.
    enum class SadLength { exact, finishingPass };

    static constexpr double reducedMinimumHold = 60;
    static constexpr ClosedRange<double> routinePoseRange{5, 10};
    static constexpr ClosedRange<double> routineNapRange{20, 40};
    static constexpr double wakeAfterSleepDuration = 1;
    static constexpr double drinkBridgeDuration = 2;
    static constexpr double reminderWaitDuration = 15;
    static constexpr double standCueHappyDuration = 1.5;
    static constexpr double standCueIdleDuration = 8;
    static constexpr double dockJumpChance = 0.5;
    static constexpr double napSettleDuration = 2;
    static constexpr double napShowStandDuration = 2;
    static constexpr ClosedRange<double> sitBeforeSleepRange{5, 10};
    static constexpr ClosedRange<double> startStandingRange{8, 20};
    static constexpr double defaultWaterCueDuration = 3;
    static constexpr double awakeAfterPet = 15;
    static constexpr double awakeForBubble = 30;
    static constexpr double talkPoseDuration = 20;
    static constexpr double snoozeAfterPet = 30;
    static constexpr double stretchDuration = 3;
    static constexpr double petHappyDuration = 1.5;

    // The only poses chosen on the cat's own under reduced motion without the calm routine.
    static const std::set<CatState>& reducedStates();
    // Which states may follow the last main action; its keys are the main actions.
    static const std::map<CatState, std::set<CatState>>& allowedNext();
    // The cat's own choices, in the order the weighted pick walks them.
    static const std::array<WeightedAction, 6>& actions();
    // The calm routine's poses, in order.
    static constexpr std::array<CatState, 3> routinePoses{CatState::idle, CatState::groom, CatState::stretch};

    // Seconds of the drink pose for a look's "drink" clip: its length, kept within 3 to 10 s;
    // 3 s without a usable clip.
    static double waterCueDuration(const std::optional<CatManifest::Clip>& drinkClip);

    // `now` absent: the clock is read once. A cat that starts standing holds its first pose 8 to 20 s.
    CatBehaviorEngine(const Clock& clock, RandomSource& randomSource, ActivityLevel activityLevel,
                      std::optional<Date> now = std::nullopt, bool startsStanding = false);

    CatState currentState() const { return currentState_; }
    CatState lastAction() const { return lastAction_; }
    bool isNapping() const { return isNapping_; }
    // The cue's first pose only leads to the real one (a groom before the drink, a wake before idle).
    bool isBridgingCue() const { return drinkAfterGroom_ || idleAfterWake_; }
    Date stateEndsAt() const { return stateEndsAt_; }
    Date noSleepUntil() const { return noSleepUntil_; }
    Date cueEndsAt() const { return cueEndsAt_; }

    ActivityLevel activityLevel() const { return activityLevel_; }
    void setActivityLevel(ActivityLevel level) { activityLevel_ = level; }

    bool calmRoutine() const { return calmRoutine_; }
    // A different value starts the routine's count afresh.
    void setCalmRoutine(bool on);
    MotionLevel motionLevel() const { return motionLevel_; }
    // Set the calm routine first. Going to reduced settles a walking cat and lengthens a resting pose.
    std::optional<CatTransition> setMotionLevel(MotionLevel level, Date now);

    double waterCueDuration() const { return waterCueDuration_; }
    void setWaterCueDuration(double seconds) { waterCueDuration_ = seconds; }
    const std::map<CatState, double>& clipPassDurations() const { return clipPassDurations_; }
    void setClipPassDurations(std::map<CatState, double> durations) { clipPassDurations_ = std::move(durations); }

    // None while hidden or dragged; the distant future for a pose without end.
    std::optional<Date> nextWakeup() const;
    // Advances the pose once its time is up; a transition even when the pose stays the same.
    std::optional<CatTransition> tick(Date now);
    // Keeps a resting (idle or sitting) cat still for at least this long.
    void holdPose(double seconds, Date now);
    // Ends a walk at once and chooses what follows.
    std::optional<CatTransition> stopWalk(Date now);

    std::optional<CatTransition> requestInterrupt(const CatInterrupt& interrupt, Date now);
    std::optional<CatTransition> beginNap(Date now);
    std::optional<CatTransition> endNap(Date now);
    std::optional<CatTransition> reachedDockEdge(Date now, DockEdge edge);
    std::optional<CatTransition> walkOffDock(double duration, Date now);
    bool canStepAside(Date now) const;
    std::optional<CatTransition> stepAside(double walkDuration, Date now);
    std::optional<CatTransition> stepAsideJump(double duration, Date now);
    std::optional<CatTransition> beSad(double seconds, SadLength length, Date now);

private:
    struct Choice {
        CatState state;
        double duration;
    };

    double draw(ClosedRange<double> range);
    double withFinishingPass(double duration, CatState state) const;
    bool isOccupied() const;
    Choice autonomousChoice(Date now);
    Choice calmRoutineChoice(Date now);
    // Enters the pose for `duration` seconds (infinite: without end).
    void enter(CatState state, double duration, Date now);
    double plannedDuration(Date now) const;
    std::optional<CatTransition> applySimpleInterrupt(CatState pose, double duration, bool sleepyPet, Date now);
    std::optional<CatTransition> reminderCue(ReminderKind kind, Date now);
    std::optional<CatTransition> reminderWaiting(Date now);
    std::optional<CatTransition> wakeToTalk(Date now);
    std::optional<CatTransition> stepAsideInto(CatState pose, double duration, Date now);

    bool napSitAfterShow_ = false;
    CatState currentState_ = CatState::idle;
    double waterCueDuration_ = defaultWaterCueDuration;
    std::map<CatState, double> clipPassDurations_;
    ActivityLevel activityLevel_;
    MotionLevel motionLevel_ = MotionLevel::full;
    bool calmRoutine_ = false;
    std::optional<int> routinePosesLeft_;
    std::optional<CatState> routinePrevious_;
    Date stateEndsAt_;
    CatState lastAction_ = CatState::idle;
    bool drinkAfterGroom_ = false;
    bool idleAfterWake_ = false;
    bool talkPoseAfterWake_ = false;
    bool sleepAfterSit_ = false;
    bool startsStanding_ = false;
    double sleepDuration_ = 0;
    bool isNapping_ = false;
    bool stretchAfterWake_ = false;
    Date noSleepUntil_ = Date::distantPast();
    Date cueEndsAt_ = Date::distantPast();
    RandomSource& randomSource_;
};

}  // namespace whiskerly
