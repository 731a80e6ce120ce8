/*
 * Checks an engine that moves a window origin from where it stands to a target over a set time.
 * The bench holds the origin and hands the engine callbacks to read and write it; a test then
 * advances the clock and fires the timer by hand, and the engine works out the position from the
 * time passed. Most tests follow one movement to its arrival, where placement is checked and the
 * completion runs, or cut it short with a new movement, a cancel or the engine's destruction. The
 * last test uses a real clock and timer.
 */
#include "Desktop/MovementEngine.h"

#include "AppTestSupport.h"
#include "Reminders/FakeReminderParts.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The clock's dates are large sums of small steps; positions agree to far below a pixel.
constexpr double movementTolerance = 1e-6;

// The engine's default easing, written out here so expected positions do not come from the code
// under test. It gives 0.15625 at 0.25, 0.5 at 0.5 and 0.84375 at 0.75.
double smooth(double t) { return t * t * (3 - 2 * t); }

// The engine on a hand-fired timer and a set clock, moving a window origin kept here.
struct EngineBench {
    // The clock and timers come before the engine, which is built from them and, as a later
    // member, is destroyed before them.
    FixedClock clock{Date(5000)};
    FakeTimers timers;
    std::unique_ptr<MovementEngine> engine = std::make_unique<MovementEngine>(clock, timers.factory());
    Point position{100, 50};
    int revalidations = 0;
    bool movingWhileRevalidating = false;
    bool dragging = false;

    EngineBench() {
        // These callbacks capture the bench's own address, so a bench must stay where it was built
        // and not be copied or moved.
        engine->origin = [this] { return position; };
        engine->setOrigin = [this](Point p) { position = p; };
        engine->isDragging = [this] { return dragging; };
        engine->revalidatePlacement = [this] {
            ++revalidations;
            // Remembers a single true over all calls, so a test can see afterwards whether any
            // check ran while the engine still counted as moving.
            movingWhileRevalidating = movingWhileRevalidating || engine->isMoving();
        };
    }
    // The timer of the running movement, while there is one.
    FakeTimer* liveTimer() const {
        // Searches from the newest timer back. Timers that are gone stay in the list as null
        // entries, so the list's size says how many were made, not how many live.
        for (std::size_t i = timers.made.size(); i-- > 0;)
            if (FakeTimer* timer = timers.at(i)) return timer;
        return nullptr;
    }
    int liveTimers() const {
        int n = 0;
        for (std::size_t i = 0; i < timers.made.size(); ++i) n += timers.at(i) != nullptr;
        return n;
    }
    // Advances the clock and fires the movement's timer; false when none is armed.
    bool tickAfter(double seconds) {
        // The clock advances even when no timer is left. Loops on this function end because the
        // arrival removes the timer and the next call returns false.
        clock.advance(seconds);
        FakeTimer* timer = liveTimer();
        return timer && timer->fire();
    }
    MovementEngine::Movement walk(Point to, double duration, int* completions = nullptr) {
        MovementEngine::Movement m;
        m.to = to;
        m.duration = duration;
        // On by default here, so a test that expects no placement check can blame the cancel, the
        // drag or the replacement rather than a missing request.
        m.revalidateAtEnd = true;
        if (completions) m.completion = [completions] { ++*completions; };
        return m;
    }
};

TEST(MovementEngine, AStandingCatHasNoMovementTimer) {
    EngineBench bench;
    EXPECT_TRUE(bench.timers.made.empty()) << "no timer before the first movement";
    EXPECT_FALSE(bench.engine->isMoving());

    bench.engine->animateMovement(bench.walk({300, 50}, 0.5));
    ASSERT_EQ(bench.liveTimers(), 1);
    EXPECT_TRUE(bench.engine->isMoving());
    while (bench.tickAfter(MovementEngine::tickInterval)) {}
    EXPECT_FALSE(bench.engine->isMoving());
    EXPECT_EQ(bench.liveTimers(), 0) << "the timer goes with the arrival";

    bench.engine->animateMovement(bench.walk({100, 50}, 0.5));
    bench.engine->cancelMovement();
    EXPECT_EQ(bench.liveTimers(), 0) << "and with a cancel";
}

TEST(MovementEngine, MovesOnTheClockSoALateTickCatchesUp) {
    EngineBench bench;
    int completions = 0;
    std::vector<double> progress;
    auto walk = bench.walk({300, 150}, 1.0, &completions);
    // Receives the plain share of the time passed, before easing: 0.25 and 0.9 below, not 0.15625
    // and 0.972.
    walk.cycleRate = [&](double t) { progress.push_back(t); };
    bench.engine->animateMovement(std::move(walk));
    FakeTimer* timer = bench.liveTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval, 1.0 / 30.0);
    EXPECT_TRUE(timer->repeats);
    EXPECT_EQ(bench.position, (Point{100, 50})) << "nothing moves before the first tick";

    ASSERT_TRUE(bench.tickAfter(0.25));
    // The eased share is 0.15625, so x is 100 + 200 * 0.15625 = 131.25 and y is 65.625.
    EXPECT_NEAR(bench.position.x, 100 + 200 * smooth(0.25), movementTolerance);
    EXPECT_NEAR(bench.position.y, 50 + 100 * smooth(0.25), movementTolerance);
    EXPECT_FALSE(bench.engine->groundOriginInFlight()) << "a ground movement has no arc";

    // One tick 0.65 s late lands where the clock says, not one step further.
    ASSERT_TRUE(bench.tickAfter(0.65));
    // 0.25 + 0.65 = 0.9 of the way in time, eased to 0.972, which puts x at 294.4. Counting ticks
    // instead of time would leave the cat far behind.
    EXPECT_NEAR(bench.position.x, 100 + 200 * smooth(0.9), movementTolerance);
    EXPECT_EQ(completions, 0);

    // This brings the time to 1.1 s, past the duration. The position must be the exact target,
    // neither overshot nor off by rounding, hence the plain comparison.
    ASSERT_TRUE(bench.tickAfter(0.2));
    EXPECT_EQ(bench.position, (Point{300, 150}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(bench.revalidations, 1);
    EXPECT_FALSE(bench.movingWhileRevalidating) << "the placement check sees the movement over";
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_NEAR(progress[0], 0.25, movementTolerance);
    EXPECT_NEAR(progress[1], 0.9, movementTolerance);
    EXPECT_EQ(progress[2], 1.0) << "the arrival tick reports the whole way";
    EXPECT_FALSE(bench.tickAfter(0.1)) << "nothing runs after the arrival";
    EXPECT_EQ(completions, 1);
}

TEST(MovementEngine, DurationsWithoutLengthArriveOnTheFirstTick) {
    struct Case {
        const char* rule;
        double duration;
    };
    // Comparisons with NaN are false, so a bare test for zero or less would let it through, as it
    // would plus infinity. Neither can be divided into a usable share of the way.
    const Case cases[] = {
        {"zero", 0}, {"negative", -2}, {"not a number", NAN}, {"infinite", INFINITY}, {"minus infinite", -INFINITY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EngineBench bench;
        int completions = 0;
        bench.engine->animateMovement(bench.walk({400, 80}, c.duration, &completions));
        // Even without a length the move waits for the first tick, so the completion does not run
        // inside animateMovement() itself.
        EXPECT_EQ(bench.position, (Point{100, 50}));
        ASSERT_TRUE(bench.tickAfter(MovementEngine::tickInterval));
        EXPECT_EQ(bench.position, (Point{400, 80}));
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(bench.engine->isMoving());
    }
}

TEST(MovementEngine, TheArcPeaksAtHalfTheDurationWhateverTheEasing) {
    struct Case {
        const char* rule;
        std::function<double(double)> easing;
    };
    // An empty function leaves the engine to its default easing. The other two are passed in, and
    // the cubic one puts the ground far from the middle at half time.
    const Case cases[] = {
        {"smoothstep", {}},
        {"linear", [](double t) { return t; }},
        {"slow start", [](double t) { return t * t * t; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EngineBench bench;
        MovementEngine::Movement hop;
        hop.to = {500, 250};
        hop.duration = 0.6;
        hop.arcHeight = 42;
        hop.easing = c.easing;
        bench.engine->animateMovement(std::move(hop));

        // A tick with no time passed: the share is 0, yet the ground origin already exists because
        // the movement has an arc.
        ASSERT_TRUE(bench.tickAfter(0));
        ASSERT_TRUE(bench.engine->groundOriginInFlight());
        EXPECT_EQ(bench.position, *bench.engine->groundOriginInFlight()) << "no lift at the start";

        ASSERT_TRUE(bench.tickAfter(0.3));
        const auto ground = bench.engine->groundOriginInFlight();
        ASSERT_TRUE(ground);
        // The lift follows time and the ground follows the easing. With the cubic one e is 0.125,
        // so the ground is at 150, 75 while the window is at 150, 117, the full 42 above it.
        const double e = c.easing ? c.easing(0.5) : smooth(0.5);
        EXPECT_NEAR(ground->x, 100 + 400 * e, movementTolerance);
        EXPECT_NEAR(ground->y, 50 + 200 * e, movementTolerance);
        EXPECT_NEAR(bench.position.y - ground->y, 42, movementTolerance);
        EXPECT_NEAR(bench.position.x, ground->x, movementTolerance);

        ASSERT_TRUE(bench.tickAfter(0.3));
        EXPECT_EQ(bench.position, (Point{500, 250})) << "no lift at the end";
        EXPECT_FALSE(bench.engine->groundOriginInFlight());
    }
}

TEST(MovementEngine, ANewMovementPutsAJumpDownAndDropsTheOldOne) {
    EngineBench bench;
    int oldCompletions = 0;
    int newCompletions = 0;
    auto jump = bench.walk({500, 250}, 1.0, &oldCompletions);
    jump.arcHeight = 60;
    bench.engine->animateMovement(std::move(jump));
    ASSERT_TRUE(bench.tickAfter(0.5));
    // Half way the ground is at 300, 150 and the window 60 higher, at y 210. Copied now because
    // the ground origin is gone once the jump is replaced.
    const Point ground = *bench.engine->groundOriginInFlight();
    ASSERT_GT(bench.position.y, ground.y + 59) << "in the air";
    // Set after the jump has begun, since starting a movement clears the flag.
    bench.engine->setRideInFlight(true);

    std::vector<Point> seen;
    // Records the writes made inside animateMovement(), before any tick, so an extra or misplaced
    // jump of the window would show.
    bench.engine->setOrigin = [&](Point p) {
        seen.push_back(p);
        bench.position = p;
    };
    bench.engine->animateMovement(bench.walk({200, 0}, 1.0, &newCompletions));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front(), ground) << "put down under the cat first";
    EXPECT_FALSE(bench.engine->groundOriginInFlight());
    EXPECT_FALSE(bench.engine->rideInFlight());
    EXPECT_EQ(bench.liveTimers(), 1) << "the old timer is gone";

    ASSERT_TRUE(bench.tickAfter(0.5));
    // Half way from 300 to 200 is 250. A start taken from the lifted position would instead carry
    // the jump's height into the walk.
    EXPECT_NEAR(bench.position.x, ground.x + (200 - ground.x) * 0.5, movementTolerance)
        << "the new one starts from the ground";
    while (bench.tickAfter(0.5)) {}
    EXPECT_EQ(bench.position, (Point{200, 0}));
    EXPECT_EQ(oldCompletions, 0);
    EXPECT_EQ(newCompletions, 1);
}

TEST(MovementEngine, ANewMovementSetsAPutDownCatOnItsSurfaceFirst) {
    // A walk that begins while a dropped cat is on its way down walks along the floor, not
    // through the air.
    EngineBench bench;
    int dropCompletions = 0;
    // Unlike a jump, a drop has no ground below its path to fall back on: its surface is its
    // target, so that is where a new movement sets the cat.
    auto drop = bench.walk({300, 0}, 0.25, &dropCompletions);
    drop.putsDown = true;
    // Placed before the movement starts, because the engine takes its starting point from the
    // origin callback.
    bench.position = {300, 400};
    bench.engine->animateMovement(std::move(drop));
    EXPECT_TRUE(bench.engine->isPuttingDown());
    ASSERT_TRUE(bench.tickAfter(0.1));
    // 0.1 of 0.25 s is a share of 0.4, eased to 0.352, which leaves y at 400 * 0.648 = 259.2.
    ASSERT_GT(bench.position.y, 100) << "still in the air";

    bench.engine->animateMovement(bench.walk({500, 0}, 2.0));
    EXPECT_FALSE(bench.engine->isPuttingDown());
    EXPECT_EQ(bench.position, (Point{300, 0})) << "on the floor before walking";
    ASSERT_TRUE(bench.tickAfter(1.0));
    EXPECT_NEAR(bench.position.y, 0, movementTolerance);
    // Half of the 2 s walk from 300 to 500. Started in the air, it would still have the right x,
    // so the y check above is the telling one.
    EXPECT_NEAR(bench.position.x, 400, movementTolerance);
    EXPECT_EQ(dropCompletions, 0) << "replaced, as any movement";
    EXPECT_EQ(bench.revalidations, 0);

    // Cancelled (the user grabs the cat again), it stays where it is.
    auto again = bench.walk({300, 0}, 0.25);
    again.putsDown = true;
    bench.position = {300, 400};
    bench.engine->animateMovement(std::move(again));
    ASSERT_TRUE(bench.tickAfter(0.1));
    const Point caught = bench.position;
    bench.engine->cancelMovement();
    EXPECT_EQ(bench.position, caught);
}

TEST(MovementEngine, ACancelLeavesTheCatOnTheGroundWithoutArriving) {
    EngineBench bench;
    int completions = 0;
    auto jump = bench.walk({500, 250}, 1.0, &completions);
    jump.arcHeight = 60;
    bench.engine->animateMovement(std::move(jump));
    ASSERT_TRUE(bench.tickAfter(0.4));
    // At 0.4 the eased share is 0.352, so the ground is at about 240.8, 120.4. It is read before
    // the cancel, which clears it.
    const Point ground = *bench.engine->groundOriginInFlight();
    bench.engine->setRideInFlight(true);

    bench.engine->cancelMovement();
    EXPECT_EQ(bench.position, ground);
    EXPECT_FALSE(bench.engine->isMoving());
    EXPECT_FALSE(bench.engine->groundOriginInFlight());
    EXPECT_FALSE(bench.engine->rideInFlight());
    EXPECT_EQ(bench.liveTimers(), 0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(bench.revalidations, 0) << "a cancel checks no placement";

    // Idle, a cancel only clears the ride flag.
    bench.engine->setRideInFlight(true);
    bench.engine->cancelMovement();
    EXPECT_FALSE(bench.engine->rideInFlight());
    EXPECT_EQ(bench.position, ground);
}

TEST(MovementEngine, ArrivalWhileDraggingChecksNoPlacementButCompletes) {
    EngineBench bench;
    int completions = 0;
    bench.engine->animateMovement(bench.walk({300, 50}, 0.2, &completions));
    // Raised after the start and before the arrival: the engine asks about dragging when it
    // arrives, and the movement itself goes on regardless.
    bench.dragging = true;
    ASSERT_TRUE(bench.tickAfter(0.3));
    EXPECT_EQ(bench.revalidations, 0);
    EXPECT_EQ(completions, 1);

    // Without the flag no check runs either, dragging or not.
    bench.dragging = false;
    auto glide = bench.walk({100, 50}, 0.2, &completions);
    glide.revalidateAtEnd = false;
    bench.engine->animateMovement(std::move(glide));
    ASSERT_TRUE(bench.tickAfter(0.3));
    EXPECT_EQ(bench.revalidations, 0);
    // The counter is shared by both movements, so 2 means that each completed once.
    EXPECT_EQ(completions, 2);
}

TEST(MovementEngine, AReleasedEngineStopsWithoutCompleting) {
    EngineBench bench;
    int completions = 0;
    bench.engine->animateMovement(bench.walk({300, 50}, 1.0, &completions));
    ASSERT_TRUE(bench.tickAfter(0.5));
    // The bench keeps the timers, so they can still be counted after the engine is gone. Its
    // callbacks and helpers that use the engine must not be called from here on.
    bench.engine.reset();
    EXPECT_EQ(bench.liveTimers(), 0);
    EXPECT_EQ(completions, 0);
}

TEST(MovementEngine, ACompletionMayStartTheNextLeg) {
    EngineBench bench;
    int secondLeg = 0;
    auto first = bench.walk({300, 50}, 0.5);
    // Starts a movement from inside the arrival of another. The engine has to be done with the
    // first one's state before it calls this, or its clean-up would drop the new movement's timer.
    first.completion = [&] { bench.engine->animateMovement(bench.walk({0, 50}, 0.5, &secondLeg)); };
    bench.engine->animateMovement(std::move(first));
    ASSERT_TRUE(bench.tickAfter(0.5));
    EXPECT_EQ(bench.position, (Point{300, 50}));
    EXPECT_TRUE(bench.engine->isMoving());
    ASSERT_EQ(bench.liveTimers(), 1) << "the next leg keeps its own timer";
    ASSERT_TRUE(bench.tickAfter(0.5));
    EXPECT_EQ(bench.position, (Point{0, 50}));
    EXPECT_EQ(secondLeg, 1);
}

TEST(MovementEngine, AClockSetBackMidMoveNeitherFlingsNorStallsTheCat) {
    EngineBench bench;
    int completions = 0;
    bench.engine->animateMovement(bench.walk({300, 50}, 1.0, &completions));
    ASSERT_TRUE(bench.tickAfter(0.5));
    const Point halfway = bench.position;
    EXPECT_NEAR(halfway.x, 200, movementTolerance);

    // A negative step sets the clock back. Time since the start would be -3599.5 s, which would
    // throw the position off or hold it for an hour, so the backward step must count as no time.
    ASSERT_TRUE(bench.tickAfter(-3600));
    EXPECT_EQ(bench.position, halfway) << "an hour back keeps the progress made";
    EXPECT_TRUE(bench.engine->isMoving());

    ASSERT_TRUE(bench.tickAfter(0.25));
    // The progress kept at 0.5 plus 0.25 gives 0.75, eased to 0.84375, so x is 268.75.
    EXPECT_NEAR(bench.position.x, 100 + 200 * smooth(0.75), movementTolerance);
    ASSERT_TRUE(bench.tickAfter(0.25));
    EXPECT_EQ(bench.position, (Point{300, 50})) << "the rest takes its own time, not an hour";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(bench.engine->isMoving());
}

TEST(MovementEngine, ATargetThatIsNotFiniteArrivesInPlace) {
    EngineBench bench;
    int completions = 0;
    bench.engine->animateMovement(bench.walk({NAN, 50}, 0.5, &completions));
    ASSERT_TRUE(bench.tickAfter(0.25));
    // NaN equals nothing, not even itself, so a NaN written to the position on this half-way tick
    // would fail the comparison.
    EXPECT_EQ(bench.position, (Point{100, 50}));
    ASSERT_TRUE(bench.tickAfter(0.25));
    EXPECT_EQ(bench.position, (Point{100, 50}));
    // The movement keeps its duration and still completes, so whatever waits for the completion is
    // not left hanging.
    EXPECT_EQ(completions, 1);
}

TEST(MovementEngine, RunsOnARealTimerAndSteadyClock) {
    SteadyClock clock;
    // Without a timer factory the engine uses its own timers, which need a running event loop. The
    // dragging and placement callbacks stay unset here.
    MovementEngine engine(clock);
    Point position{0, 0};
    int completions = 0;
    engine.origin = [&] { return position; };
    engine.setOrigin = [&](Point p) { position = p; };
    MovementEngine::Movement m;
    m.to = {90, 30};
    m.duration = 0.15;
    m.completion = [&] { ++completions; };
    engine.animateMovement(std::move(m));
    ASSERT_TRUE(waitUntil([&] { return !engine.isMoving(); }, 3000));
    EXPECT_EQ(position, (Point{90, 30}));
    // Leaves the loop running a while after the arrival, so a timer still firing would show as a
    // second completion.
    spin(100);
    EXPECT_EQ(completions, 1);
}

}  // namespace
