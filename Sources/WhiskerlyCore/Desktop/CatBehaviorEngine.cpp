/*
 * Runs the cat as a state machine that holds one pose and the time it ends. Before that time
 * tick() does nothing; after it, pending follow-up flags name the next pose, and only without one
 * is a pose drawn at random. Requests, naps, Dock moves and step-asides come in from outside and
 * either replace the pose through enter(), move its end time or change nothing. Flags such as
 * sleepAfterSit_ link poses across ticks, so a path that breaks such a chain has to clear them.
 * lastAction_ steers the weighted draw and can differ from the pose on show.
 */
#include "Desktop/CatBehaviorEngine.h"

#include "CatPacks/LoopRhythm.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

namespace whiskerly {

namespace {

constexpr double kEngineForever = std::numeric_limits<double>::infinity();

bool isMainAction(CatState state) { return CatBehaviorEngine::allowedNext().count(state) > 0; }

}  // namespace

const std::set<CatState>& CatBehaviorEngine::reducedStates() {
    static const std::set<CatState> states{CatState::idle, CatState::sit, CatState::groom, CatState::sleep};
    return states;
}

const std::map<CatState, std::set<CatState>>& CatBehaviorEngine::allowedNext() {
    using S = CatState;
    // Jump is listed after walk but has no row in actions(), so the weighted draw never picks it;
    // it is entered through reachedDockEdge() and stepAsideJump().
    static const std::map<CatState, std::set<CatState>> table{
        {S::idle, {S::sit, S::walk, S::groom, S::sleep}},
        {S::walk, {S::sit, S::groom, S::jump, S::drink, S::idle}},
        {S::sit, {S::walk, S::idle, S::groom, S::sleep}},
        {S::groom, {S::sit, S::walk, S::drink, S::sleep, S::idle}},
        {S::sleep, {S::sit, S::idle, S::groom}},
        {S::jump, {S::idle, S::walk, S::sit, S::groom}},
        {S::drink, {S::sit, S::groom, S::idle}},
    };
    return table;
}

// The weights are relative, not percentages: the pick scales its roll by the sum of the rows left
// after filtering.
const std::array<WeightedAction, 6>& CatBehaviorEngine::actions() {
    // The drink's range stands in for the look's own drink length.
    static const std::array<WeightedAction, 6> rows{{
        {CatState::idle, 35, {8, 20}},
        {CatState::sit, 25, {15, 45}},
        {CatState::walk, 15, {3, 8}},
        {CatState::groom, 10, {4, 8}},
        {CatState::sleep, 15, {60, 180}},
        {CatState::drink, 5, {3, 3}},
    }};
    return rows;
}

double CatBehaviorEngine::waterCueDuration(const std::optional<CatManifest::Clip>& drinkClip) {
    // The negated comparison turns away a NaN rate as well as zero and negative ones. Otherwise 60
    // frames at 10 fps give 6 s, while 24 frames at 12 fps give 2 s and are raised to 3.
    if (!drinkClip || !(drinkClip->fps > 0) || drinkClip->frames.empty()) return defaultWaterCueDuration;
    return std::clamp(double(drinkClip->frames.size()) / drinkClip->fps, 3.0, 10.0);
}

CatBehaviorEngine::CatBehaviorEngine(const Clock& clock, RandomSource& randomSource, ActivityLevel activityLevel,
                                     std::optional<Date> now, bool startsStanding)
    : activityLevel_(activityLevel),
      stateEndsAt_(now ? *now : clock.now()),
      startsStanding_(startsStanding),
      randomSource_(randomSource) {
    // Without this hold the starting idle is already over at the given time, and the first tick
    // chooses a new pose.
    if (startsStanding_) stateEndsAt_ += draw(startStandingRange);
}

void CatBehaviorEngine::setCalmRoutine(bool on) {
    // Setting the same value again must leave a running round alone; an absent count makes the
    // next routine choice open a new one.
    if (on != calmRoutine_) routinePosesLeft_.reset();
    calmRoutine_ = on;
}

double CatBehaviorEngine::draw(ClosedRange<double> range) {
    // A draw of 0.25 over the range 8 to 20 gives 11.
    return range.lowerBound + (range.upperBound - range.lowerBound) * randomSource_.nextDouble();
}

double CatBehaviorEngine::withFinishingPass(double duration, CatState state) const {
    const auto pass = clipPassDurations_.find(state);
    if (pass == clipPassDurations_.end()) return duration;
    return LoopRhythm::finishingPass(duration, pass->second);
}

bool CatBehaviorEngine::isOccupied() const {
    // Pets, cues and Dock walks are refused in these states. Hide and DragStart do their own
    // checks instead, so they can still break into a jump or a landing.
    return currentState_ == CatState::hidden || currentState_ == CatState::dragged || currentState_ == CatState::jump ||
           currentState_ == CatState::land;
}

void CatBehaviorEngine::enter(CatState state, double duration, Date now) {
    currentState_ = state;
    if (std::isinf(duration) && duration > 0)
        stateEndsAt_ = Date::distantFuture();
    else
        stateEndsAt_ = duration > 0 ? now + duration : now;  // NaN and negative lengths end at once
}

double CatBehaviorEngine::plannedDuration(Date now) const {
    // Undoes the mapping in enter(), so a transition reports an endless pose as infinite and not
    // as a huge finite length.
    return stateEndsAt_ == Date::distantFuture() ? kEngineForever : stateEndsAt_ - now;
}

std::optional<Date> CatBehaviorEngine::nextWakeup() const {
    // Only a request can end these two poses, so there is no time to wake up for.
    if (currentState_ == CatState::hidden || currentState_ == CatState::dragged) return std::nullopt;
    return stateEndsAt_;
}

std::optional<CatTransition> CatBehaviorEngine::tick(Date now) {
    if (now < stateEndsAt_) return std::nullopt;
    if (currentState_ == CatState::dragged || currentState_ == CatState::hidden) return std::nullopt;

    const CatState from = currentState_;
    const bool reducedWithoutRoutine = motionLevel_ == MotionLevel::reduced && !calmRoutine_;
    Choice next{CatState::idle, 0};
    // Tested before the nap, so a cat that starts napping in mid-air still lands first.
    if (from == CatState::jump) {
        next = {CatState::land, draw({0.3, 0.5})};
    } else if (isNapping_) {
        // A nap takes two ticks: whatever pose has ended becomes a sit, and the sit becomes a
        // sleep without end. Follow-ups left from before the nap are dropped so that they cannot
        // fire after it.
        drinkAfterGroom_ = idleAfterWake_ = sleepAfterSit_ = false;
        if (from == CatState::sit)
            next = {CatState::sleep, kEngineForever};
        else
            next = {CatState::sit, napSitAfterShow_ ? draw(sitBeforeSleepRange) : napSettleDuration};
        napSitAfterShow_ = false;
    } else if (from == CatState::sit && sleepAfterSit_) {
        sleepAfterSit_ = false;
        // This length was drawn when the sit was chosen, so nothing is drawn here.
        next = {CatState::sleep, sleepDuration_};
    } else if (from == CatState::groom && drinkAfterGroom_) {
        drinkAfterGroom_ = false;
        next = {CatState::drink, waterCueDuration_};
    } else if (from == CatState::sleep) {
        // Outside a nap a sleep ends by way of a wake, and the end of that wake is where the three
        // flags below are read, the talk pose first.
        next = {CatState::wake, wakeAfterSleepDuration};
    } else if (from == CatState::wake && talkPoseAfterWake_) {
        talkPoseAfterWake_ = false;
        next = {randomSource_.nextDouble() < 0.5 ? CatState::sit : CatState::idle, talkPoseDuration};
    } else if (from == CatState::wake && idleAfterWake_) {
        idleAfterWake_ = false;
        next = {CatState::idle, reducedWithoutRoutine ? reducedMinimumHold : standCueIdleDuration};
    } else if (from == CatState::wake && stretchAfterWake_) {
        stretchAfterWake_ = false;
        // Recorded as the last routine pose so that the calm routine does not pick a second
        // stretch right after this one.
        routinePrevious_ = CatState::stretch;
        next = {CatState::stretch, stretchDuration};
    } else {
        next = autonomousChoice(now);
    }

    // The same adjusted length is scheduled and reported, so the shown transition and the next
    // wakeup agree.
    const double duration = withFinishingPass(next.duration, next.state);
    enter(next.state, duration, now);
    // Land, wake and stretch are not main actions and leave the value alone. After a jump and its
    // landing, the next weighted draw therefore still uses the table's jump row.
    if (isMainAction(next.state)) lastAction_ = next.state;
    return CatTransition{from, next.state, next.state == CatState::walk, duration};
}

// Narrows the action rows by last action, sleep ban and motion level, rolls among the rest by
// weight, then draws a length. Under reduced motion the calm routine takes over completely.
CatBehaviorEngine::Choice CatBehaviorEngine::autonomousChoice(Date now) {
    const bool reduced = motionLevel_ == MotionLevel::reduced;
    if (calmRoutine_ && reduced && !isNapping_) return calmRoutineChoice(now);

    const auto& table = allowedNext();
    const auto entry = table.find(lastAction_);
    const auto& allowed = entry != table.end() ? entry->second : table.at(CatState::idle);

    std::vector<WeightedAction> candidates;
    for (const auto& row : actions())
        if (allowed.count(row.state)) candidates.push_back(row);
    const auto isSleep = [](const WeightedAction& row) { return row.state == CatState::sleep; };
    // Sleep is dropped only if another row remains, so the ban alone can never leave the list
    // empty.
    if (now < noSleepUntil_ && std::any_of(candidates.begin(), candidates.end(), std::not_fn(isSleep)))
        std::erase_if(candidates, isSleep);
    if (reduced)
        std::erase_if(candidates, [](const WeightedAction& row) { return reducedStates().count(row.state) == 0; });
    if (candidates.empty()) return {CatState::idle, reduced ? reducedMinimumHold : standCueIdleDuration};

    std::vector<double> weights;
    double total = 0;
    for (const auto& row : candidates) {
        const double weight = row.weight * (row.state == CatState::walk ? walkWeightFactor(activityLevel_) : 1.0);
        weights.push_back(weight);
        total += weight;
    }
    // After a drink at full motion the rows are idle 35, sit 25 and groom 10, in total 70. A draw
    // of 0.6 gives a roll of 42; the running sum goes 35, then 60, which passes it, so sit is
    // chosen.
    const double roll = total * randomSource_.nextDouble();
    // The first row stands if the running sum never passes the roll, as with a draw of exactly 1.
    std::size_t chosen = 0;
    double runningSum = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        runningSum += weights[i];
        if (runningSum > roll) {
            chosen = i;
            break;
        }
    }
    const WeightedAction& row = candidates[chosen];

    // Drawn even for a drink, which ignores it, so a drink uses up as many random numbers as a
    // walk or a groom.
    const double r2 = randomSource_.nextDouble();
    double duration = row.state == CatState::drink
                          ? waterCueDuration_
                          : row.durationRange.lowerBound + (row.durationRange.upperBound - row.durationRange.lowerBound) * r2;
    // Of the rows left under reduced motion only sleep, at 60 to 180 s, can outlast this hold;
    // idle, sit and groom are all raised to 60 s.
    if (reduced && duration <= reducedMinimumHold) duration = reducedMinimumHold;

    if (row.state == CatState::sleep) {
        if (lastAction_ == CatState::sit) return {CatState::sleep, duration};
        // A cat that has not just sat must settle first. The sit is returned now, while the flag
        // and the drawn length wait for the tick that ends it.
        sleepAfterSit_ = true;
        sleepDuration_ = duration;
        // Drawn under reduced motion too, where the fixed hold replaces it, to keep the sequence
        // of draws the same.
        const double sit = draw(sitBeforeSleepRange);
        return {CatState::sit, reduced ? reducedMinimumHold : sit};
    }
    return {row.state, duration};
}

CatBehaviorEngine::Choice CatBehaviorEngine::calmRoutineChoice(Date now) {
    if (!routinePosesLeft_) {
        // This call shows the first pose of the round, hence the minus one. A round of 3 stores 2,
        // the next two calls count down to 0, and the fourth goes on to the sit before the nap.
        const int poses = randomSource_.nextDouble() < 0.5 ? 2 : 3;
        routinePosesLeft_ = poses - 1;
    } else if (*routinePosesLeft_ > 0) {
        --*routinePosesLeft_;
    } else {
        // Until the sleep ban runs out the count stays at 0, so each further call shows one more
        // pose and tests again.
        if (!(now < noSleepUntil_)) {
            // From here the flags carry the cat through sit, nap, wake and stretch in tick(); the
            // absent count then makes the next call open a new round.
            routinePosesLeft_.reset();
            routinePrevious_ = CatState::sit;
            sleepAfterSit_ = true;
            sleepDuration_ = draw(routineNapRange);
            stretchAfterWake_ = true;
            return {CatState::sit, draw(sitBeforeSleepRange)};
        }
        routinePosesLeft_ = 0;
    }

    // The pick runs over the poses that may follow, never the one just shown.
    std::vector<CatState> candidates;
    for (CatState pose : routinePoses)
        if (pose != routinePrevious_) candidates.push_back(pose);
    const auto count = double(candidates.size());
    // The cap matters for a draw of exactly 1: with two candidates the product is 2, one past the
    // last index.
    const auto index = std::size_t(std::min(count - 1, std::floor(randomSource_.nextDouble() * count)));
    const CatState pose = candidates[index];
    routinePrevious_ = pose;
    return {pose, pose == CatState::stretch ? stretchDuration : draw(routinePoseRange)};
}

std::optional<CatTransition> CatBehaviorEngine::setMotionLevel(MotionLevel level, Date now) {
    const MotionLevel old = motionLevel_;
    motionLevel_ = level;
    // Only a change into reduced motion acts on the current pose. A napping cat is left alone
    // because the nap already steers it.
    if (isNapping_ || level != MotionLevel::reduced || old == MotionLevel::reduced) return std::nullopt;
    routinePosesLeft_.reset();

    double sit = 0;
    if (calmRoutine_) {
        // With the calm routine only a walk has to be broken off; other poses run out, and the
        // routine takes over at the next free choice.
        if (currentState_ != CatState::walk) return std::nullopt;
        sit = draw(sitBeforeSleepRange);
        routinePrevious_ = CatState::sit;
    } else {
        // A groom that leads to a drink is not lengthened, as a 60 s hold would put off the drink
        // of the water cue.
        if (reducedStates().count(currentState_) && !drinkAfterGroom_ && !idleAfterWake_) {
            // Taking the later time means a long sleep is never shortened.
            stateEndsAt_ = std::max(stateEndsAt_, now + reducedMinimumHold);
            return std::nullopt;
        }
        if (currentState_ != CatState::walk) return std::nullopt;
        sit = reducedMinimumHold;
    }
    lastAction_ = CatState::sit;
    drinkAfterGroom_ = idleAfterWake_ = sleepAfterSit_ = false;
    enter(CatState::sit, sit, now);
    return CatTransition{CatState::walk, CatState::sit, false, sit};
}

void CatBehaviorEngine::holdPose(double seconds, Date now) {
    if (currentState_ != CatState::idle && currentState_ != CatState::sit) return;
    stateEndsAt_ = std::max(stateEndsAt_, now + seconds);
}

std::optional<CatTransition> CatBehaviorEngine::stopWalk(Date now) {
    if (currentState_ != CatState::walk) return std::nullopt;
    // Moving the end to now lets tick() pass its time check and choose as usual. The table's walk
    // row holds no walk, so the cat does not set off again at once.
    stateEndsAt_ = now;
    return tick(now);
}

std::optional<CatTransition> CatBehaviorEngine::applySimpleInterrupt(CatState pose, double duration, bool sleepyPet,
                                                                     Date now) {
    const CatState old = currentState_;
    enter(pose, duration, now);
    // A follow-up survives only if the new pose is the one it waits on. A pet during the sit
    // before a sleep, for example, shows happy and cancels that sleep.
    if (pose != CatState::groom) drinkAfterGroom_ = false;
    if (pose != CatState::sit) sleepAfterSit_ = false;
    if (pose != CatState::wake) idleAfterWake_ = stretchAfterWake_ = talkPoseAfterWake_ = false;
    if (sleepyPet && pose == CatState::wake) {
        stretchAfterWake_ = true;
        idleAfterWake_ = false;
    }
    // The same pose again only restarts its time.
    if (pose == old) return std::nullopt;
    return CatTransition{old, pose, pose == CatState::dragged, plannedDuration(now)};
}

std::optional<CatTransition> CatBehaviorEngine::requestInterrupt(const CatInterrupt& interrupt, Date now) {
    namespace I = CatInterrupts;
    // Also serves both sleepy pets when the cat turns out not to be asleep, or is asleep in a nap;
    // a napping cat then ignores the pet.
    const auto pet = [&]() -> std::optional<CatTransition> {
        if (isNapping_ || isOccupied()) return std::nullopt;
        noSleepUntil_ = now + awakeAfterPet;
        return applySimpleInterrupt(CatState::happy, petHappyDuration, false, now);
    };
    const bool sleepingAwake = currentState_ == CatState::sleep && !isNapping_;

    return std::visit(
        [&](const auto& request) -> std::optional<CatTransition> {
            using T = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<T, I::ReminderCue>) {
                return reminderCue(request.kind, now);
            } else if constexpr (std::is_same_v<T, I::Hide>) {
                if (currentState_ == CatState::hidden) return std::nullopt;
                return applySimpleInterrupt(CatState::hidden, kEngineForever, false, now);
            } else if constexpr (std::is_same_v<T, I::Show>) {
                if (currentState_ != CatState::hidden) return std::nullopt;
                // A length of zero ends the idle at once, so the next tick chooses freely. A
                // napping cat stands for 2 s, then sits for a drawn 5 to 10 s before it sleeps
                // again.
                double stand = 0;
                if (isNapping_)
                    stand = napShowStandDuration;
                else if (startsStanding_)
                    stand = draw(startStandingRange);
                if (isNapping_) napSitAfterShow_ = true;
                lastAction_ = CatState::idle;
                return applySimpleInterrupt(CatState::idle, stand, false, now);
            } else if constexpr (std::is_same_v<T, I::DragStart>) {
                if (currentState_ == CatState::dragged || currentState_ == CatState::hidden) return std::nullopt;
                return applySimpleInterrupt(CatState::dragged, kEngineForever, false, now);
            } else if constexpr (std::is_same_v<T, I::DragEnd>) {
                if (currentState_ != CatState::dragged) return std::nullopt;
                lastAction_ = CatState::idle;
                // Zero length again: the next tick moves on from idle, or settles the cat back
                // into its nap.
                return applySimpleInterrupt(CatState::idle, 0, false, now);
            } else if constexpr (std::is_same_v<T, I::Pet>) {
                return pet();
            } else if constexpr (std::is_same_v<T, I::StretchNow>) {
                if (isNapping_ || isOccupied()) return std::nullopt;
                noSleepUntil_ = now + awakeAfterPet;
                return applySimpleInterrupt(CatState::stretch, stretchDuration, false, now);
            } else if constexpr (std::is_same_v<T, I::Wake>) {
                if (currentState_ != CatState::sleep) return std::nullopt;
                return applySimpleInterrupt(CatState::wake, wakeAfterSleepDuration, false, now);
            } else if constexpr (std::is_same_v<T, I::SleepyPet>) {
                if (!sleepingAwake) return pet();
                noSleepUntil_ = now + awakeAfterPet;
                return applySimpleInterrupt(CatState::wake, wakeAfterSleepDuration, true, now);
            } else if constexpr (std::is_same_v<T, I::SleepyPetSnooze>) {
                if (!sleepingAwake) return pet();
                // The sleep goes on for at least 30 s more; the pose does not change, so there is
                // no transition to report.
                stateEndsAt_ = std::max(stateEndsAt_, now + snoozeAfterPet);
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, I::ReminderWaiting>) {
                return reminderWaiting(now);
            } else {
                // An interrupt type added without a branch of its own stops the build here instead
                // of being handled as WakeToTalk.
                static_assert(std::is_same_v<T, I::WakeToTalk>);
                return wakeToTalk(now);
            }
        },
        interrupt);
}

std::optional<CatTransition> CatBehaviorEngine::reminderWaiting(Date now) {
    if (isNapping_ || isOccupied() || currentState_ == CatState::happy) return std::nullopt;
    const CatState old = currentState_;
    drinkAfterGroom_ = stretchAfterWake_ = sleepAfterSit_ = false;
    if (old == CatState::sleep) {
        // The flag makes tick() follow the 1 s wake with an idle, and until then it also keeps
        // canStepAside() false.
        idleAfterWake_ = true;
        enter(CatState::wake, wakeAfterSleepDuration, now);
    } else {
        idleAfterWake_ = false;
        enter(CatState::sit, reminderWaitDuration, now);
        lastAction_ = CatState::sit;
    }
    return CatTransition{old, currentState_, false, plannedDuration(now)};
}

std::optional<CatTransition> CatBehaviorEngine::wakeToTalk(Date now) {
    if (currentState_ != CatState::sleep || isNapping_) return std::nullopt;
    drinkAfterGroom_ = stretchAfterWake_ = sleepAfterSit_ = idleAfterWake_ = false;
    talkPoseAfterWake_ = true;
    // Counted from now, the 30 s cover the 1 s wake and the 20 s pose at their nominal lengths,
    // and leave 9 s in which a draw still avoids sleep.
    noSleepUntil_ = now + awakeForBubble;
    enter(CatState::wake, wakeAfterSleepDuration, now);
    return CatTransition{CatState::sleep, CatState::wake, false, wakeAfterSleepDuration};
}

std::optional<CatTransition> CatBehaviorEngine::reminderCue(ReminderKind kind, Date now) {
    if (isNapping_ || isOccupied() || currentState_ == CatState::happy) return std::nullopt;
    const CatState old = currentState_;
    Choice pose{CatState::happy, standCueHappyDuration};
    switch (kind) {
    case ReminderKind::stand:
        if (lastAction_ == CatState::sleep) pose = {CatState::wake, wakeAfterSleepDuration};
        break;
    case ReminderKind::stretch: pose = {CatState::stretch, stretchDuration}; break;
    case ReminderKind::water: {
        // Walk and groom are the actions the table lets a drink follow, and a drink may simply
        // repeat. After a sit, for example, the cat grooms for 2 s first and drinks on the next
        // tick.
        const bool drinksAtOnce =
            lastAction_ == CatState::walk || lastAction_ == CatState::groom || lastAction_ == CatState::drink;
        pose = drinksAtOnce ? Choice{CatState::drink, waterCueDuration_} : Choice{CatState::groom, drinkBridgeDuration};
        break;
    }
    }
    stretchAfterWake_ = false;
    drinkAfterGroom_ = kind == ReminderKind::water && pose.state == CatState::groom;
    idleAfterWake_ = kind == ReminderKind::stand && pose.state == CatState::wake;
    if (isMainAction(pose.state)) lastAction_ = pose.state;
    enter(pose.state, pose.duration, now);
    // canStepAside() compares against this time, so it has to be read after enter() has set the
    // new end.
    cueEndsAt_ = stateEndsAt_;
    return CatTransition{old, pose.state, false, pose.duration};
}

std::optional<CatTransition> CatBehaviorEngine::beginNap(Date now) {
    // Set before the early returns, since tick() needs it to lead a cat that is still occupied
    // into the nap later.
    isNapping_ = true;
    stretchAfterWake_ = drinkAfterGroom_ = idleAfterWake_ = sleepAfterSit_ = false;
    // A jumping, held or hidden cat naps once it is back on its feet.
    if (isOccupied()) return std::nullopt;
    if (currentState_ == CatState::sleep) {
        stateEndsAt_ = Date::distantFuture();
        return std::nullopt;
    }
    const CatState old = currentState_;
    lastAction_ = CatState::sit;
    enter(CatState::sit, napSettleDuration, now);
    return CatTransition{old, CatState::sit, false, napSettleDuration};
}

std::optional<CatTransition> CatBehaviorEngine::endNap(Date now) {
    isNapping_ = napSitAfterShow_ = drinkAfterGroom_ = idleAfterWake_ = sleepAfterSit_ = false;
    // Any other pose simply runs out, after which the ordinary choice resumes because the nap flag
    // is already cleared.
    if (currentState_ != CatState::sleep && currentState_ != CatState::sit) return std::nullopt;
    const CatState old = currentState_;
    // The weighted draw after the wake and stretch then uses the sleep row, which offers sit, idle
    // or groom but no walk.
    lastAction_ = CatState::sleep;
    stretchAfterWake_ = true;
    enter(CatState::wake, wakeAfterSleepDuration, now);
    return CatTransition{old, CatState::wake, false, wakeAfterSleepDuration};
}

std::optional<CatTransition> CatBehaviorEngine::reachedDockEdge(Date now, DockEdge edge) {
    if (currentState_ != CatState::walk) return std::nullopt;
    if (motionLevel_ == MotionLevel::reduced && !calmRoutine_) return std::nullopt;
    // A certain edge skips the draw altogether, so it does not use up a random number.
    if (edge == DockEdge::uncertain && !(randomSource_.nextDouble() < dockJumpChance)) return std::nullopt;
    const double length = 0.5 + 0.3 * randomSource_.nextDouble();
    lastAction_ = CatState::jump;
    enter(CatState::jump, length, now);
    return CatTransition{CatState::walk, CatState::jump, false, length};
}

std::optional<CatTransition> CatBehaviorEngine::walkOffDock(double duration, Date now) {
    // Reduced motion rules this walk out even with the calm routine on, unlike a step aside. The
    // negated test also refuses a NaN length.
    if (isOccupied() || isNapping_ || motionLevel_ == MotionLevel::reduced || !(duration > 0)) return std::nullopt;
    const CatState old = currentState_;
    drinkAfterGroom_ = idleAfterWake_ = sleepAfterSit_ = stretchAfterWake_ = false;
    lastAction_ = CatState::walk;
    enter(CatState::walk, duration, now);
    return CatTransition{old, CatState::walk, true, duration};
}

bool CatBehaviorEngine::canStepAside(Date now) const {
    if (isOccupied() || currentState_ == CatState::happy) return false;
    // While a cue's bridging pose is waiting for its follow-up, a side step would replace it
    // before the drink or idle is reached.
    if (drinkAfterGroom_ || idleAfterWake_) return false;
    // A reminder cue's pose is never cut short.
    return !(now < cueEndsAt_);
}

std::optional<CatTransition> CatBehaviorEngine::stepAsideInto(CatState pose, double duration, Date now) {
    if (!canStepAside(now) || !(duration > 0)) return std::nullopt;
    if (motionLevel_ != MotionLevel::full && !calmRoutine_) return std::nullopt;
    const CatState old = currentState_;
    lastAction_ = pose;
    sleepAfterSit_ = stretchAfterWake_ = false;
    // Makes the sit after the step a drawn 5 to 10 s instead of 2. After a jump the flag is still
    // set through the landing, because the jump branch of tick() does not touch it.
    if (isNapping_) napSitAfterShow_ = true;
    enter(pose, duration, now);
    return CatTransition{old, pose, pose == CatState::walk, duration};
}

std::optional<CatTransition> CatBehaviorEngine::stepAside(double walkDuration, Date now) {
    return stepAsideInto(CatState::walk, walkDuration, now);
}

std::optional<CatTransition> CatBehaviorEngine::stepAsideJump(double duration, Date now) {
    return stepAsideInto(CatState::jump, duration, now);
}

std::optional<CatTransition> CatBehaviorEngine::beSad(double seconds, SadLength length, Date now) {
    // Unlike isOccupied() this also spares a sleeping cat. A napping cat that is still awake can
    // turn sad, and tick() then brings it back to the nap's sit.
    if (currentState_ == CatState::hidden || currentState_ == CatState::dragged || currentState_ == CatState::sleep ||
        currentState_ == CatState::jump || currentState_ == CatState::land)
        return std::nullopt;
    drinkAfterGroom_ = idleAfterWake_ = sleepAfterSit_ = stretchAfterWake_ = false;
    const double duration = length == SadLength::finishingPass ? withFinishingPass(seconds, CatState::sad) : seconds;
    const CatState old = currentState_;
    // lastAction_ is left alone, so the draw after the sad pose goes on from whatever the cat did
    // before it.
    enter(CatState::sad, duration, now);
    return CatTransition{old, CatState::sad, false, duration};
}

}  // namespace whiskerly
