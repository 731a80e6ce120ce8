/*
 * Drives the engine that decides which pose the cat takes next and for how long. Time is passed in
 * with each call and random numbers come from a script, so every choice can be worked out by hand.
 * tick moves on once the current pose has run out, while interrupts, naps, cues and motion changes
 * can cut in earlier; a returned transition describes the new pose, and no value means no new pose
 * began. A last test runs seeded random sources through long mixes of requests and checks general
 * promises instead of exact poses.
 */
#include "Desktop/CatBehaviorEngine.h"
#include "Desktop/NapRequests.h"
#include "Desktop/ScriptedRandomSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace whiskerly;
using whiskerly::testing::ScriptedRandomSource;

namespace {

// The planned duration of poses without an end of their own: being hidden, and sleeping during a
// nap.
constexpr double inf = std::numeric_limits<double>::infinity();
const Date start(1000);

// First draws that pick each state from the choices after idle at the normal activity level
// (sit 25, walk 15, groom 10, sleep 15 of 65).
constexpr double pickSit = 0.0;
// A roll is scaled by the total weight, so 30 of 65 lands inside walk's span from 25 to 40.
constexpr double pickWalk = 30.0 / 65.0;
// 45 of 65 lies between 40 and 50, the span of groom.
constexpr double pickGroom = 45.0 / 65.0;
// 0.99 * 65 = 64.35, inside the last span, 50 to 65.
constexpr double pickSleep = 0.99;

// Bundles an engine with its clock and its script. Tests push numbers in the order the engine will
// draw them, just before the call that draws; a missing or extra number would shift every later
// choice.
struct Engine {
    FixedClock clock{start};
    ScriptedRandomSource random;
    // Members are built in declaration order, so clock and random must stay above the engine that
    // uses them. The final false means the cat does not begin with a stand: its first pose ends at
    // start, and a tick at start already chooses.
    CatBehaviorEngine engine{clock, random, ActivityLevel::normal, start, false};

    // A walk of 3 s from a fresh cat.
    void walkAt(Date now) {
        // The first number picks the pose, the second places its length within the range; 0.0
        // gives the shortest.
        random.push({pickWalk, 0.0});
        ASSERT_EQ(engine.tick(now)->to, CatState::walk);
    }
    // A sit of 15 s from a fresh cat.
    void sitAt(Date now) {
        random.push({pickSit, 0.0});
        ASSERT_EQ(engine.tick(now)->to, CatState::sit);
    }
    // Sits 5 s, then sleeps 60 s; returns when the sleep began.
    Date sleepFrom(Date now) {
        // Sleep takes three numbers, all drawn at the first tick: the choice, the sleep's length
        // and the length of the sit before it. The second tick draws nothing.
        random.push({pickSleep, 0.0, 0.0});
        // ASSERT macros need a function returning void, so this helper, which returns a Date, uses
        // EXPECT.
        EXPECT_EQ(engine.tick(now), (CatTransition{CatState::idle, CatState::sit, false, 5}));
        EXPECT_EQ(engine.tick(now + 5), (CatTransition{CatState::sit, CatState::sleep, false, 60}));
        return now + 5;
    }
};

TEST(CatBehaviorEngine, TickWaitsForThePoseToEndAndDrawsNothingMeanwhile) {
    Engine e;
    e.walkAt(start);
    EXPECT_EQ(e.engine.tick(start + 2.999), std::nullopt);
    // Still the two numbers from walkAt: an early tick must not use up the script.
    EXPECT_EQ(e.random.draws(), 2);
    // After a walk: idle 35, sit 25, groom 10, drink 5.
    e.random.push({0.0, 0.0});
    // The end time itself counts as over: 3 s after the start the 3 s walk is done.
    EXPECT_EQ(e.engine.tick(start + 3), (CatTransition{CatState::walk, CatState::idle, false, 8}));
    EXPECT_EQ(e.engine.lastAction(), CatState::idle);
}

TEST(CatBehaviorEngine, FirstChoiceAfterIdleFollowsTheWeightsAndTheActivityLevel) {
    struct Case {
        const char* rule;
        ActivityLevel level;
        double roll;
        CatState expected;
    };
    // Walk's weight is 15 at normal, 19.5 at high and 7.5 at low, and the other weights stay as
    // they are. So at high the spans are sit to 25, walk to 44.5, groom to 54.5 and sleep to 69.5.
    // A pose owns its lower bound but not its upper one.
    const Case cases[] = {
        {"the first candidate at 0", ActivityLevel::normal, 0.0, CatState::sit},
        {"a roll equal to a running sum moves on", ActivityLevel::normal, 25.0 / 65.0, CatState::walk},
        {"walk ends at 40 of 65", ActivityLevel::normal, 39.9 / 65.0, CatState::walk},
        {"groom after walk", ActivityLevel::normal, 40.0 / 65.0, CatState::groom},
        {"high: walk is 19.5 of 69.5", ActivityLevel::high, 44.4 / 69.5, CatState::walk},
        {"high: groom from 44.5", ActivityLevel::high, 44.5 / 69.5, CatState::groom},
        {"low: walk is 7.5 of 57.5", ActivityLevel::low, 32.4 / 57.5, CatState::walk},
        {"low: groom from 32.5", ActivityLevel::low, 32.5 / 57.5, CatState::groom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        FixedClock clock{start};
        // The 0.5 serves as the duration draw. No case here picks sleep, which would need a third
        // number.
        ScriptedRandomSource random{c.roll, 0.5};
        CatBehaviorEngine engine(clock, random, c.level, start, false);
        const auto t = engine.tick(start);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->to, c.expected);
        EXPECT_EQ(t->isMovement, c.expected == CatState::walk);
        EXPECT_TRUE(random.isSpent());
    }
}

TEST(CatBehaviorEngine, DurationsComeFromTheSecondDraw) {
    struct Case {
        const char* rule;
        double roll, durationDraw;
        CatState state;
        double duration;
    };
    // The length is the minimum plus the draw times the width of the range: groom at 0.25 gives 4
    // + 0.25 * 4 = 5 s, sit at 0.5 gives 15 + 0.5 * 30 = 30 s.
    const Case cases[] = {
        {"sit 15 to 45", pickSit, 0.5, CatState::sit, 30},
        {"walk 3 to 8", pickWalk, 1.0, CatState::walk, 8},
        {"groom 4 to 8", pickGroom, 0.25, CatState::groom, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        Engine e;
        e.random.push({c.roll, c.durationDraw});
        EXPECT_EQ(e.engine.tick(start), (CatTransition{CatState::idle, c.state, c.state == CatState::walk, c.duration}));
        EXPECT_EQ(e.engine.stateEndsAt(), start + c.duration);
    }
}

TEST(CatBehaviorEngine, SleepComesThroughASitThenWakesAndChoosesFromTheSetAfterSleep) {
    Engine e;
    e.random.push({pickSleep, 0.5, 1.0});  // which, sleep length 120 s, sit 10 s
    EXPECT_EQ(e.engine.tick(start), (CatTransition{CatState::idle, CatState::sit, false, 10}));
    EXPECT_EQ(e.engine.tick(start + 10), (CatTransition{CatState::sit, CatState::sleep, false, 120}));
    EXPECT_EQ(e.engine.tick(start + 130), (CatTransition{CatState::sleep, CatState::wake, false, 1}));
    // Waking is a passing pose and does not replace sleep as the last action, so the next choice
    // uses the set after sleep.
    EXPECT_EQ(e.engine.lastAction(), CatState::sleep);
    // After sleep: sit 25, idle 35, groom 10; the last row at the top of the roll.
    e.random.push({0.999, 0.0});
    // 0.999 * 70 = 69.93, beyond the 60 that sit and idle take together.
    EXPECT_EQ(e.engine.tick(start + 131)->to, CatState::groom);
    EXPECT_TRUE(e.random.isSpent());
}

TEST(CatBehaviorEngine, ASeatedCatFallsAsleepDirectly) {
    Engine e;
    e.sitAt(start);
    // After sit: walk 15, idle 35, groom 10, sleep 15 (of 75).
    e.random.push({0.99, 0.0});
    EXPECT_EQ(e.engine.tick(start + 15), (CatTransition{CatState::sit, CatState::sleep, false, 60}));
}

TEST(CatBehaviorEngine, NoSleepIsChosenSoonAfterAPet) {
    Engine e;
    // The pet shows a happy pose for 1.5 s and bars sleep for 15 s from the moment of the pet.
    e.engine.requestInterrupt(CatInterrupts::Pet{}, start);
    // Without sleep the total falls from 65 to 50, and 0.999 * 50 = 49.95 lies in groom's span
    // from 40 to 50.
    e.random.push({0.999, 0.0});  // would be sleep; without it groom is last
    EXPECT_EQ(e.engine.tick(start + 1.5)->to, CatState::groom);
    EXPECT_EQ(e.engine.noSleepUntil(), start + 15);
}

TEST(CatBehaviorEngine, ReducedMotionKeepsRestingPosesOfAMinuteAtLeast) {
    Engine e;
    e.walkAt(start);
    // Going to reduced settles the walking cat for a minute.
    EXPECT_EQ(e.engine.setMotionLevel(MotionLevel::reduced, start + 1),
              (CatTransition{CatState::walk, CatState::sit, false, 60}));
    EXPECT_EQ(e.engine.lastAction(), CatState::sit);
    // After sit under reduced motion: idle 35, groom 10, sleep 15; walk is never chosen.
    for (double roll : {0.0, 0.5, 0.75}) {
        // The engine is carried from roll to roll. Only the first roll chooses after the sit; each
        // later one chooses after the pose its predecessor picked.
        SCOPED_TRACE(roll);
        e.random.push({roll, 0.0});
        const Date now = e.engine.stateEndsAt();
        const auto t = e.engine.tick(now);
        ASSERT_TRUE(t);
        EXPECT_TRUE(CatBehaviorEngine::reducedStates().count(t->to));
        // A duration draw of 0.0 gives the shortest length, which reduced motion has to raise to a
        // minute.
        EXPECT_GE(t->plannedDuration, 60);
    }
}

TEST(CatBehaviorEngine, GoingReducedLengthensARestingPose) {
    Engine e;
    e.sitAt(start);  // ends at +15
    // The sit is a resting pose already, so nothing is announced; only its end moves, to 5 + 60 =
    // 65.
    EXPECT_EQ(e.engine.setMotionLevel(MotionLevel::reduced, start + 5), std::nullopt);
    EXPECT_EQ(e.engine.stateEndsAt(), start + 65);
    // A second call at the same level changes nothing.
    EXPECT_EQ(e.engine.setMotionLevel(MotionLevel::reduced, start + 30), std::nullopt);
    EXPECT_EQ(e.engine.stateEndsAt(), start + 65);
}

TEST(CatBehaviorEngine, CalmRoutineNeverRepeatsAPoseAndNapsAfterTwoOrThree) {
    // The first number of a cycle sets how many poses come before the nap: 0.2 gives two and 0.7
    // gives three.
    for (double countDraw : {0.2, 0.7}) {
        SCOPED_TRACE(countDraw);
        Engine e;
        // Set before the motion level on purpose: the idle pose is then not stretched to a minute,
        // and the tick at start can choose at once.
        e.engine.setCalmRoutine(true);
        EXPECT_EQ(e.engine.setMotionLevel(MotionLevel::reduced, start), std::nullopt);
        // Each pick at the top: the last pose that may follow the previous one.
        e.random.push({countDraw, 0.999});
        // Stretch has a fixed length of 3 s, so it takes no duration number; only the count and
        // the pick are drawn.
        EXPECT_EQ(e.engine.tick(start), (CatTransition{CatState::idle, CatState::stretch, false, 3}));
        // With stretch just shown, idle and groom are left. The high pick takes groom, and 0.0
        // gives its shortest calm length of 5 s.
        e.random.push({0.999, 0.0});
        EXPECT_EQ(e.engine.tick(start + 3), (CatTransition{CatState::stretch, CatState::groom, false, 5}));
        Date now = start + 8;
        CatState last = CatState::groom;
        // Only the three-pose cycle gets here. After groom the choice is idle or stretch, and the
        // high pick takes stretch.
        if (countDraw >= 0.5) {
            e.random.push({0.999});
            EXPECT_EQ(e.engine.tick(now), (CatTransition{CatState::groom, CatState::stretch, false, 3}));
            now = now + 3;
            last = CatState::stretch;
        }
        e.random.push({0.5, 0.0});  // a nap of 30 s after a sit of 5 s
        EXPECT_EQ(e.engine.tick(now), (CatTransition{last, CatState::sit, false, 5}));
        EXPECT_EQ(e.engine.tick(now + 5), (CatTransition{CatState::sit, CatState::sleep, false, 30}));
        // Waking and the stretch after it follow from the nap itself, so nothing is pushed for
        // these two ticks.
        EXPECT_EQ(e.engine.tick(now + 35), (CatTransition{CatState::sleep, CatState::wake, false, 1}));
        EXPECT_EQ(e.engine.tick(now + 36), (CatTransition{CatState::wake, CatState::stretch, false, 3}));
        // A new cycle starts; the stretch just shown is not picked again.
        e.random.push({0.2, 0.999, 0.0});
        EXPECT_EQ(e.engine.tick(now + 39)->to, CatState::groom);
        EXPECT_TRUE(e.random.isSpent());
    }
}

TEST(CatBehaviorEngine, CalmRoutineKeepsChoosingWhileANapMustWait) {
    // The count is spent and sleep is barred: each tick still picks among the poses that may
    // follow (two of them), never an index below zero.
    Engine e;
    e.engine.setCalmRoutine(true);
    e.engine.setMotionLevel(MotionLevel::reduced, start);
    // A count of two, then the lowest pick. Nothing has been picked by the routine yet, so idle
    // may follow the idle pose the cat started in.
    e.random.push({0.2, 0.0, 0.0});
    EXPECT_EQ(e.engine.tick(start), (CatTransition{CatState::idle, CatState::idle, false, 5}));
    e.random.push({0.0, 0.0});
    EXPECT_EQ(e.engine.tick(start + 5), (CatTransition{CatState::idle, CatState::groom, false, 5}));
    // The stretch ends at +13 with both poses of the cycle used up, while sleep stays barred for
    // 15 s from the request.
    ASSERT_TRUE(e.engine.requestInterrupt(CatInterrupts::StretchNow{}, start + 10));  // no sleep before +25
    e.random.push({0.999});
    // A stretch follows a stretch here because the first was an interrupt. The routine's own last
    // pick was groom, so only groom is left out.
    EXPECT_EQ(e.engine.tick(start + 13), (CatTransition{CatState::stretch, CatState::stretch, false, 3}));
    e.random.push({0.0, 0.0});
    EXPECT_EQ(e.engine.tick(start + 16), (CatTransition{CatState::stretch, CatState::idle, false, 5}));
    e.random.push({0.999});
    EXPECT_EQ(e.engine.tick(start + 21), (CatTransition{CatState::idle, CatState::stretch, false, 3}));
    e.random.push({0.0, 0.0});
    EXPECT_EQ(e.engine.tick(start + 24), (CatTransition{CatState::stretch, CatState::idle, false, 5}));
    // Sleep allowed again: the nap comes.
    e.random.push({0.0, 0.0});
    // At +24 the bar still held; at +29 it is over, and the waiting nap starts with its sit. The
    // two numbers are the nap's length and the sit's.
    EXPECT_EQ(e.engine.tick(start + 29), (CatTransition{CatState::idle, CatState::sit, false, 5}));
    EXPECT_TRUE(e.random.isSpent());
}

TEST(CatBehaviorEngine, FinishingPassRoundsShortPosesToWholePasses) {
    Engine e;
    // A pass is one run through a pose's clip. Ending between passes would cut the clip, so a
    // groom of 4 s is raised to two passes of 3 s.
    e.engine.setClipPassDurations({{CatState::groom, 3.0}, {CatState::idle, 3.0}});
    e.random.push({pickGroom, 0.0});  // groom 4 s
    EXPECT_EQ(e.engine.tick(start)->plannedDuration, 6);
    // After groom idle comes first; 12 s is four passes and stays, 8 s becomes 9 s.
    e.random.push({0.0, 1.0 / 3.0});
    const auto idle = e.engine.tick(start + 6);
    ASSERT_EQ(idle->to, CatState::idle);
    EXPECT_DOUBLE_EQ(idle->plannedDuration, 12);
    Engine shorter;
    // Groom has no pass length in this map and keeps its 4 s, which is why the next tick is at
    // start + 4.
    shorter.engine.setClipPassDurations({{CatState::sit, 3.0}, {CatState::idle, 3.0}});
    // Feeds two ticks at once: a groom of 4 s, then an idle of 8 s that is rounded up to three
    // passes of 3 s.
    shorter.random.push({pickGroom, 0.0, 0.0, 0.0});
    shorter.engine.tick(start);
    EXPECT_EQ(shorter.engine.tick(start + 4)->plannedDuration, 9);
}

TEST(CatBehaviorEngine, WaterCueDurationFollowsTheDrinkClip) {
    const auto clip = [](int frames, double fps) {
        CatManifest::Clip c;
        // The names are all the same, since the length comes from the number of frames divided by
        // the rate.
        c.frames.assign(std::size_t(frames), QStringLiteral("drink_000"));
        c.fps = fps;
        return std::optional<CatManifest::Clip>(c);
    };
    // The quotient is held between 3 and 10 s: 24 / 2 = 12 becomes 10 and 24 / 12 = 2 becomes 3. A
    // clip without frames, a zero or NaN rate, or no clip at all gives 3.
    EXPECT_EQ(CatBehaviorEngine::waterCueDuration(clip(24, 6)), 4);
    EXPECT_EQ(CatBehaviorEngine::waterCueDuration(clip(24, 2)), 10);
    EXPECT_EQ(CatBehaviorEngine::waterCueDuration(clip(24, 12)), 3);
    EXPECT_EQ(CatBehaviorEngine::waterCueDuration(clip(24, 0)), 3);
    EXPECT_EQ(CatBehaviorEngine::waterCueDuration(clip(0, 6)), 3);
    EXPECT_EQ(CatBehaviorEngine::waterCueDuration(clip(24, std::nan(""))), 3);
    EXPECT_EQ(CatBehaviorEngine::waterCueDuration(std::nullopt), 3);
}

TEST(CatBehaviorEngine, StartingStandingHoldsTheFirstPose) {
    FixedClock clock{start};
    // The stand is drawn while the engine is being built, so its number must be in the script
    // before the constructor runs.
    ScriptedRandomSource random{0.5};
    CatBehaviorEngine engine(clock, random, ActivityLevel::normal, std::nullopt, true);
    // 8 + 0.5 * 12 = 14 s, counted from the clock's time because no start date is given.
    EXPECT_EQ(engine.stateEndsAt(), start + 14);
    EXPECT_EQ(engine.tick(start + 13), std::nullopt);
}

TEST(CatBehaviorEngine, SimpleInterruptsRefuseWhatDoesNotApply) {
    Engine e;
    // Each request here has nothing to undo: the cat is not hidden, not dragged and not asleep.
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::Show{}, start), std::nullopt);
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::DragEnd{}, start), std::nullopt);
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::Wake{}, start), std::nullopt);
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::Hide{}, start),
              (CatTransition{CatState::idle, CatState::hidden, false, inf}));
    // A hidden cat has no wakeup to schedule at all. An endless nap differs: it reports the
    // distant future.
    EXPECT_EQ(e.engine.nextWakeup(), std::nullopt);
    EXPECT_EQ(e.engine.tick(start + 1000), std::nullopt);
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::Hide{}, start), std::nullopt);
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::DragStart{}, start), std::nullopt);
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::Pet{}, start), std::nullopt);
    // Without standing at start the shown cat chooses at once.
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::Show{}, start + 5),
              (CatTransition{CatState::hidden, CatState::idle, false, 0}));
    EXPECT_TRUE(e.random.isSpent());
}

TEST(CatBehaviorEngine, ShowingACatThatStartsStandingDrawsItsStand) {
    FixedClock clock{start};
    ScriptedRandomSource random{0.0};
    CatBehaviorEngine engine(clock, random, ActivityLevel::normal, start, true);
    engine.requestInterrupt(CatInterrupts::Hide{}, start);
    // The first stand used 0.0. Showing the cat draws a fresh one, and 1.0 gives the top of the
    // range, 20 s.
    random.push({1.0});
    EXPECT_EQ(engine.requestInterrupt(CatInterrupts::Show{}, start + 1),
              (CatTransition{CatState::hidden, CatState::idle, false, 20}));
}

TEST(CatBehaviorEngine, PettingAHappyCatRestartsItsTimeAndAMovingCatRefuses) {
    Engine e;
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::Pet{}, start),
              (CatTransition{CatState::idle, CatState::happy, false, 1.5}));
    // No value does not mean the pet was ignored: the happy pose now ends at 1 + 1.5 = 2.5 s after
    // the start.
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::Pet{}, start + 1), std::nullopt);
    EXPECT_EQ(e.engine.currentState(), CatState::happy);
    EXPECT_EQ(e.engine.stateEndsAt(), start + 2.5);

    Engine jumping;
    jumping.walkAt(start);
    // One number is scripted for a certain edge, where an uncertain one gets a chance and then a
    // length.
    jumping.random.push({0.3});
    ASSERT_TRUE(jumping.engine.reachedDockEdge(start + 1, CatBehaviorEngine::DockEdge::certain));
    EXPECT_EQ(jumping.engine.requestInterrupt(CatInterrupts::Pet{}, start + 1.1), std::nullopt);
    jumping.random.push({0.0});
    // Landing is a pose of its own after the jump, and the cat refuses pets during both.
    EXPECT_EQ(jumping.engine.tick(start + 2), (CatTransition{CatState::jump, CatState::land, false, 0.3}));
    EXPECT_EQ(jumping.engine.requestInterrupt(CatInterrupts::Pet{}, start + 1.6), std::nullopt);
}

TEST(CatBehaviorEngine, WaterCueDrinksAtOnceAfterAWalkAndGroomsFirstAfterASit) {
    Engine walked;
    walked.walkAt(start);
    walked.engine.setWaterCueDuration(4);
    // Drink may follow a walk, so the cue needs no pose in between.
    EXPECT_EQ(walked.engine.requestInterrupt(CatInterrupts::ReminderCue{ReminderKind::water}, start + 1),
              (CatTransition{CatState::walk, CatState::drink, false, 4}));
    EXPECT_FALSE(walked.engine.isBridgingCue());

    Engine sat;
    sat.sitAt(start);
    sat.engine.setWaterCueDuration(4);
    // Drink is not among the poses after a sit, so a groom of 2 s bridges the gap. The cue stays
    // pending until the tick at 1 + 2 = 3 s, and no random numbers are used.
    EXPECT_EQ(sat.engine.requestInterrupt(CatInterrupts::ReminderCue{ReminderKind::water}, start + 1),
              (CatTransition{CatState::sit, CatState::groom, false, 2}));
    EXPECT_TRUE(sat.engine.isBridgingCue());
    EXPECT_EQ(sat.engine.tick(start + 3), (CatTransition{CatState::groom, CatState::drink, false, 4}));
    EXPECT_FALSE(sat.engine.isBridgingCue());
    EXPECT_TRUE(sat.random.isSpent());
}

TEST(CatBehaviorEngine, StandCueWakesASleepingCatThenStandsItForEightSeconds) {
    Engine e;
    const Date asleep = e.sleepFrom(start);
    // A sleeping cat cannot stand up directly. Waking is the bridge, and the reminder's pose waits
    // for the tick that ends it.
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::ReminderCue{ReminderKind::stand}, asleep + 1),
              (CatTransition{CatState::sleep, CatState::wake, false, 1}));
    EXPECT_TRUE(e.engine.isBridgingCue());
    EXPECT_EQ(e.engine.tick(asleep + 2), (CatTransition{CatState::wake, CatState::idle, false, 8}));
    EXPECT_FALSE(e.engine.isBridgingCue());
}

TEST(CatBehaviorEngine, ACueAnswersEvenWithTheSamePoseAndBarsSteppingAsideUntilItEnds) {
    Engine e;
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::ReminderCue{ReminderKind::stretch}, start),
              (CatTransition{CatState::idle, CatState::stretch, false, 3}));
    // A cue returns a transition even when the pose stays the same, so the caller sees that it was
    // accepted. Its end is counted anew: 1 + 3 = 4.
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::ReminderCue{ReminderKind::stretch}, start + 1),
              (CatTransition{CatState::stretch, CatState::stretch, false, 3}));
    EXPECT_EQ(e.engine.cueEndsAt(), start + 4);
    EXPECT_FALSE(e.engine.canStepAside(start + 3.9));
    EXPECT_EQ(e.engine.stepAside(2, start + 3.9), std::nullopt);
    // The bar ends at exactly the cue's end time, not after it.
    EXPECT_TRUE(e.engine.canStepAside(start + 4));
    EXPECT_EQ(e.engine.stepAside(2, start + 4), (CatTransition{CatState::stretch, CatState::walk, true, 2}));
    // A happy cat refuses cues.
    Engine happy;
    happy.engine.requestInterrupt(CatInterrupts::Pet{}, start);
    EXPECT_EQ(happy.engine.requestInterrupt(CatInterrupts::ReminderCue{ReminderKind::stand}, start), std::nullopt);
}

TEST(CatBehaviorEngine, ReminderWaitingSitsOrWakesThenStands) {
    Engine sat;
    sat.sitAt(start);
    // A sitting cat gets a fresh sit of 15 s, reported as a transition from sit to sit.
    EXPECT_EQ(sat.engine.requestInterrupt(CatInterrupts::ReminderWaiting{}, start + 1),
              (CatTransition{CatState::sit, CatState::sit, false, 15}));

    Engine asleep;
    const Date at = asleep.sleepFrom(start);
    EXPECT_EQ(asleep.engine.requestInterrupt(CatInterrupts::ReminderWaiting{}, at + 1),
              (CatTransition{CatState::sleep, CatState::wake, false, 1}));
    // The stand after waking lasts 8 s, the same as for a stand cue.
    EXPECT_EQ(asleep.engine.tick(at + 2), (CatTransition{CatState::wake, CatState::idle, false, 8}));
}

TEST(CatBehaviorEngine, WakeToTalkLeadsToATwentySecondTalkingPose) {
    Engine e;
    const Date asleep = e.sleepFrom(start);
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::WakeToTalk{}, asleep + 1),
              (CatTransition{CatState::sleep, CatState::wake, false, 1}));
    // Talking bars sleep for 30 s from the request, which was made at asleep + 1.
    EXPECT_EQ(e.engine.noSleepUntil(), asleep + 31);
    // In the usual standing range 0.7 would give 8 + 0.7 * 12 = 16.4 s, so the 20 s expected below
    // are not a plain stand.
    e.random.push({0.7});
    EXPECT_EQ(e.engine.tick(asleep + 2), (CatTransition{CatState::wake, CatState::idle, false, 20}));
    // The cat is awake by now, so there is nothing to wake and no new pose.
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::WakeToTalk{}, asleep + 3), std::nullopt);
}

TEST(CatBehaviorEngine, SleepyPetsWakeAndStretchOrSleepOn) {
    Engine woken;
    const Date at = woken.sleepFrom(start);
    EXPECT_EQ(woken.engine.requestInterrupt(CatInterrupts::SleepyPet{}, at + 1),
              (CatTransition{CatState::sleep, CatState::wake, false, 1}));
    // The stretch was decided when the pet arrived. The tick after waking follows that plan
    // instead of drawing a pose.
    EXPECT_EQ(woken.engine.tick(at + 2), (CatTransition{CatState::wake, CatState::stretch, false, 3}));

    Engine dozing;
    const Date dozed = dozing.sleepFrom(start);  // sleeps until +60
    // The cat sleeps on, so no transition is returned, but the end of its sleep moves from +60 to
    // +80.
    EXPECT_EQ(dozing.engine.requestInterrupt(CatInterrupts::SleepyPetSnooze{}, dozed + 50), std::nullopt);
    EXPECT_EQ(dozing.engine.stateEndsAt(), dozed + 80);
    // Awake, a sleepy pet is a plain pet.
    Engine awake;
    EXPECT_EQ(awake.engine.requestInterrupt(CatInterrupts::SleepyPetSnooze{}, start),
              (CatTransition{CatState::idle, CatState::happy, false, 1.5}));
}

TEST(CatBehaviorEngine, ANapWaitsForADragThenSitsSleepsAndWakesWithAStretch) {
    Engine e;
    e.engine.requestInterrupt(CatInterrupts::DragStart{}, start);
    // The drag goes on, yet the nap is remembered: isNapping turns true at once, and the pose
    // changes only after the drag ends.
    EXPECT_EQ(e.engine.beginNap(start + 1), std::nullopt);
    EXPECT_TRUE(e.engine.isNapping());
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::DragEnd{}, start + 2),
              (CatTransition{CatState::dragged, CatState::idle, false, 0}));
    // This sit has a fixed length of 2 s and needs no random number.
    EXPECT_EQ(e.engine.tick(start + 2), (CatTransition{CatState::idle, CatState::sit, false, 2}));
    EXPECT_EQ(e.engine.tick(start + 4), (CatTransition{CatState::sit, CatState::sleep, false, inf}));
    // The sleep lasts until endNap ends it; ticks alone would never wake the cat.
    EXPECT_EQ(e.engine.nextWakeup(), Date::distantFuture());
    // While napping the cat takes no pets or cues.
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::Pet{}, start + 5), std::nullopt);
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::ReminderCue{ReminderKind::water}, start + 5), std::nullopt);
    EXPECT_EQ(e.engine.requestInterrupt(CatInterrupts::SleepyPet{}, start + 5), std::nullopt);
    // Ending the nap starts a fixed chain of waking and stretching. Free choice, and with it the
    // script, resumes only after that.
    EXPECT_EQ(e.engine.endNap(start + 100), (CatTransition{CatState::sleep, CatState::wake, false, 1}));
    EXPECT_EQ(e.engine.tick(start + 101), (CatTransition{CatState::wake, CatState::stretch, false, 3}));
    e.random.push({0.0, 0.0});  // after sleep idle comes first
    EXPECT_EQ(e.engine.tick(start + 104)->to, CatState::idle);
    EXPECT_TRUE(e.random.isSpent());
}

TEST(CatBehaviorEngine, NappingOnASleepingCatSleepsOnAndEndingItOnAnIdleCatOnlyEndsIt) {
    Engine asleep;
    const Date at = asleep.sleepFrom(start);
    // The pose is already right, so only its end changes, from a drawn time to no end.
    EXPECT_EQ(asleep.engine.beginNap(at + 1), std::nullopt);
    EXPECT_EQ(asleep.engine.stateEndsAt(), Date::distantFuture());

    Engine idle;
    idle.engine.requestInterrupt(CatInterrupts::Hide{}, start);
    idle.engine.beginNap(start);
    // During a nap a shown cat stands for 2 s, where without a nap it would get 0 and choose at
    // once.
    EXPECT_EQ(idle.engine.requestInterrupt(CatInterrupts::Show{}, start + 1),
              (CatTransition{CatState::hidden, CatState::idle, false, 2}));
    // The cat never got to sleep, so it has nothing to wake from and its pose goes on.
    EXPECT_EQ(idle.engine.endNap(start + 2), std::nullopt);
    EXPECT_FALSE(idle.engine.isNapping());
}

TEST(CatBehaviorEngine, ShownDuringANapTheCatSitsLongerBeforeSleeping) {
    Engine e;
    e.engine.requestInterrupt(CatInterrupts::Hide{}, start);
    e.engine.beginNap(start);
    e.engine.requestInterrupt(CatInterrupts::Show{}, start + 1);  // stands 2 s
    // Unlike the sit after a drag, this one is drawn, and 1.0 gives its longest length of 10 s.
    e.random.push({1.0});
    EXPECT_EQ(e.engine.tick(start + 3), (CatTransition{CatState::idle, CatState::sit, false, 10}));
    EXPECT_EQ(e.engine.tick(start + 13)->to, CatState::sleep);
}

TEST(CatBehaviorEngine, DockEdgeJumpsByChanceOnlyBelowHalf) {
    Engine refused;
    refused.walkAt(start);
    // The chance must be strictly below 0.5, so this exact value keeps the cat walking.
    refused.random.push({0.5});
    EXPECT_EQ(refused.engine.reachedDockEdge(start + 1, CatBehaviorEngine::DockEdge::uncertain), std::nullopt);
    EXPECT_EQ(refused.engine.currentState(), CatState::walk);

    Engine jumped;
    jumped.walkAt(start);
    // The chance comes first, then the jump's length; 1.0 gives the longest, 0.8 s.
    jumped.random.push({0.49, 1.0});
    EXPECT_EQ(jumped.engine.reachedDockEdge(start + 1, CatBehaviorEngine::DockEdge::uncertain),
              (CatTransition{CatState::walk, CatState::jump, false, 0.8}));
    EXPECT_EQ(jumped.engine.lastAction(), CatState::jump);
    // Not walking: nothing is drawn.
    Engine standing;
    // The pose is checked before anything else, so even a certain edge does nothing for a standing
    // cat.
    EXPECT_EQ(standing.engine.reachedDockEdge(start, CatBehaviorEngine::DockEdge::certain), std::nullopt);
    EXPECT_TRUE(standing.random.isSpent());
}

TEST(CatBehaviorEngine, WalkingOffTheDockAndSteppingAsideNeedMotion) {
    Engine e;
    // A walk of no length is refused; it would be over as soon as it began.
    EXPECT_EQ(e.engine.walkOffDock(0, start), std::nullopt);
    EXPECT_EQ(e.engine.walkOffDock(2, start), (CatTransition{CatState::idle, CatState::walk, true, 2}));
    Engine reduced;
    reduced.engine.setMotionLevel(MotionLevel::reduced, start);
    EXPECT_EQ(reduced.engine.walkOffDock(2, start), std::nullopt);
    EXPECT_EQ(reduced.engine.stepAside(2, start), std::nullopt);
    // Walking aside stays refused under reduced motion, but with the calm routine on the cat may
    // still jump aside. The jump does not count as movement.
    reduced.engine.setCalmRoutine(true);
    EXPECT_EQ(reduced.engine.stepAsideJump(0.6, start), (CatTransition{CatState::idle, CatState::jump, false, 0.6}));
}

TEST(CatBehaviorEngine, SadPoseRoundsToWholePassesOnlyWhenAsked) {
    struct Case {
        const char* rule;
        double seconds;
        CatBehaviorEngine::SadLength length;
        double expected;
    };
    // 4 / 1.5 is 2.67 passes, rounded up to 3, so 3 * 1.5 = 4.5 s. The 10 s case is not a whole
    // number of passes either, but a pose that long is left as it is.
    const Case cases[] = {
        {"4 s with a 1.5 s pass is three passes", 4, CatBehaviorEngine::SadLength::finishingPass, 4.5},
        {"10 s is long enough", 10, CatBehaviorEngine::SadLength::finishingPass, 10},
        {"exact stays", 4, CatBehaviorEngine::SadLength::exact, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        Engine e;
        e.engine.setClipPassDurations({{CatState::sad, 1.5}});
        EXPECT_EQ(e.engine.beSad(c.seconds, c.length, start), (CatTransition{CatState::idle, CatState::sad, false, c.expected}));
    }
    Engine asleep;
    const Date at = asleep.sleepFrom(start);
    // A sleeping cat is not woken for a sad pose; the request is refused.
    EXPECT_EQ(asleep.engine.beSad(4, CatBehaviorEngine::SadLength::exact, at + 1), std::nullopt);
}

TEST(CatBehaviorEngine, StopWalkChoosesTheNextPoseAtOnce) {
    Engine e;
    EXPECT_EQ(e.engine.stopWalk(start), std::nullopt);
    e.walkAt(start);
    e.random.push({0.0, 0.0});
    // The choice is made at +1, though the walk had 2 s left. It uses the same set as a walk that
    // ended by itself.
    EXPECT_EQ(e.engine.stopWalk(start + 1), (CatTransition{CatState::walk, CatState::idle, false, 8}));
    // Replaces the end of the current pose, which was 1 + 8 = 9, with 30 s from the given time.
    e.engine.holdPose(30, start + 2);
    EXPECT_EQ(e.engine.stateEndsAt(), start + 32);
}

TEST(NapRequests, OnlyTheFirstAddAndTheLastRemoveCount) {
    // Holds the reasons for napping, so that overlapping ones lead to a single nap. add answers
    // true when the nap has to begin, and remove when it has to end.
    NapRequests naps;
    EXPECT_TRUE(naps.add(NapReason::focus));
    EXPECT_FALSE(naps.add(NapReason::away));
    EXPECT_FALSE(naps.remove(NapReason::focus));
    // Focus is gone already. Removing it twice must not end the nap that away still holds.
    EXPECT_FALSE(naps.remove(NapReason::focus));
    EXPECT_TRUE(naps.remove(NapReason::away));
    EXPECT_TRUE(naps.isEmpty());
    // Nothing is left to remove, so this must not report an end a second time.
    EXPECT_FALSE(naps.remove(NapReason::away));
}

}  // namespace

namespace {

// Any order of requests on any seed: the engine keeps its promises.
TEST(CatBehaviorEngine, SeededRunsKeepTheEnginesPromises) {
    // Picked by index with equal chance, whether or not the request suits the cat's state;
    // refusals are part of what is tested.
    const CatInterrupt requests[] = {
        CatInterrupts::ReminderCue{ReminderKind::stand}, CatInterrupts::ReminderCue{ReminderKind::water},
        CatInterrupts::ReminderCue{ReminderKind::stretch}, CatInterrupts::Hide{}, CatInterrupts::Show{},
        CatInterrupts::DragStart{}, CatInterrupts::DragEnd{}, CatInterrupts::Pet{}, CatInterrupts::StretchNow{},
        CatInterrupts::Wake{}, CatInterrupts::SleepyPet{}, CatInterrupts::SleepyPetSnooze{},
        CatInterrupts::ReminderWaiting{}, CatInterrupts::WakeToTalk{},
    };
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        FixedClock clock{start};
        SeededRandomSource random(seed);
        // The order of requests has its own source, so it does not depend on how many numbers the
        // engine has drawn. Each seed replays the same run.
        SeededRandomSource script(seed * 977);
        CatBehaviorEngine engine(clock, random, ActivityLevel::high, start, true);
        // Pass lengths that do not divide the usual durations keep the rounding busy throughout
        // the run.
        engine.setClipPassDurations({{CatState::groom, 2.5}, {CatState::sad, 1.5}});
        // 4000 steps of half a second cover 2000 s of the cat's time for each seed.
        for (int step = 0; step < 4000; ++step) {
            const Date now = start + step * 0.5;
            const double pick = script.nextDouble();
            std::optional<CatTransition> t;
            // The bands split one draw: 2 percent interrupts, 0.5 percent for each of the six
            // other requests, and the remaining 95 percent are ticks. Poses thus get time to run
            // out between requests.
            if (pick < 0.02) {
                t = engine.requestInterrupt(requests[script.nextBits() % std::size(requests)], now);
            } else if (pick < 0.025) {
                t = engine.beginNap(now);
            } else if (pick < 0.03) {
                t = engine.endNap(now);
            } else if (pick < 0.035) {
                engine.setCalmRoutine(script.nextDouble() < 0.5);
                t = engine.setMotionLevel(script.nextDouble() < 0.5 ? MotionLevel::reduced : MotionLevel::full, now);
            } else if (pick < 0.04) {
                t = engine.reachedDockEdge(now, CatBehaviorEngine::DockEdge::uncertain);
            } else if (pick < 0.045) {
                t = engine.stepAside(1.5, now);
            } else if (pick < 0.05) {
                t = engine.beSad(4, CatBehaviorEngine::SadLength::finishingPass, now);
            } else {
                t = engine.tick(now);
            }
            if (t) {
                EXPECT_EQ(t->to, engine.currentState());
                // Infinity passes both of these checks, as it must for a hidden cat or an endless
                // nap.
                EXPECT_FALSE(std::isnan(t->plannedDuration));
                EXPECT_GE(t->plannedDuration, 0);
                // Only walks move, and a drag: the user moves the cat.
                EXPECT_EQ(t->isMovement, t->to == CatState::walk || t->to == CatState::dragged) << "step " << step;
            }
            // The next choice looks up the poses allowed after the last action, so an action
            // without an entry would leave nothing to choose from.
            EXPECT_TRUE(CatBehaviorEngine::allowedNext().count(engine.lastAction()));
            // Checked on every step, even without a transition, since some calls move only the end
            // time. A NaN would compare false with any date, and the pose could never be seen to
            // end.
            EXPECT_FALSE(std::isnan(engine.stateEndsAt().secondsSinceReferenceDate));
        }
    }
}

}  // namespace
