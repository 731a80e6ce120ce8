/*
 * Drives the pinball's flight by hand, with a clock that moves only when told to and timers that
 * fire only when asked. A drag supplies positions, the release turns the last two into a speed,
 * and timer frames then carry the ball from bouncing through returning to resting. Each frame
 * advances the clock before firing the timer, because the flight works out its step from the
 * clock. The tests pin down the speed limits, the settling, the glide home and the life of the
 * timer.
 */
#include "Settings/PinballFlight.h"

#include "Platform/Clock.h"
#include "Reminders/FakeReminderParts.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace whiskerly;
using namespace whiskerly::testing;
using Phase = PinballFlight::Phase;

namespace {

struct PinballFlightFixture : ::testing::Test {
    FixedClock clock{Date(5000)};
    FakeTimers timers;
    // Declared after the clock and the timers it is built from, so it is also destroyed before
    // them.
    PinballFlight flight{clock, nullptr, timers.factory()};

    void SetUp() override {
        flight.setBounds({600, 400});
        flight.setHome({300, 50});
    }
    // The newest timer, or null while the flight has not yet made one.
    FakeTimer* timer() { return timers.made.empty() ? nullptr : timers.made.back().timer; }
    // One frame, `seconds` after the last.
    void frame(double seconds = 1.0 / 60) {
        clock.advance(seconds);
        ASSERT_NE(timer(), nullptr);
        ASSERT_TRUE(timer()->fire());
    }
    // Two samples `dx` apart, `seconds` apart, then the release.
    void fling(QPointF from, double dx, double seconds) {
        flight.drag(from);
        clock.advance(seconds);
        flight.drag(from + QPointF(dx, 0));
        flight.release();
    }
    // The speed the ball left with, read back from its first frame's move.
    double launchedSpeed(QPointF releasedAt) {
        const double dt = 1.0 / 60;
        frame(dt);
        // Undoes the first frame's arithmetic: the speed is first damped by exp(-0.6 * dt), then
        // multiplied by dt. At 1200 points/s and dt = 1/60 the ball moves 1200 * 0.990 / 60, about
        // 19.8 points, and dividing by the same factor gives 1200 again.
        return (flight.position().x() - releasedAt.x()) / (std::exp(-0.6 * dt) * dt);
    }
};

TEST_F(PinballFlightFixture, TheThrowTakesTheDragsLastSpeed) {
    struct Case {
        const char* rule;
        double dx;
        double seconds;
        double speed;
    };
    // The first case would be 10 / 0.005 = 2000 points/s, but the time counts as at least 1/120 s,
    // which gives 1200. The second is 30 / 0.01 = 3000, cut to 2200. The third is 5 / 0.01 = 500.
    const Case cases[] = {
        {"10 points in 5 ms count over 1/120 s", 10, 0.005, 1200},
        {"3000 points/s is capped at 2200", 30, 0.01, 2200},
        {"a plain throw", 5, 0.01, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Far from every wall: even at 2200 points/s the first frame covers less than 37 points,
        // so no bounce disturbs the measured speed.
        const QPointF start(100, 200);
        fling(start, c.dx, c.seconds);
        EXPECT_EQ(flight.phase(), Phase::bouncing);
        EXPECT_NEAR(launchedSpeed(start + QPointF(c.dx, 0)), c.speed, 1e-6);
    }
}

TEST_F(PinballFlightFixture, AOneSampleDragAfterAFlingLaunchesAtRest) {
    // Leaves a speed of 20 / 0.01 = 2000 points/s behind, which the next drag must not inherit.
    fling({100, 200}, 20, 0.01);
    frame();
    ASSERT_EQ(flight.phase(), Phase::bouncing);
    // A nudge: one sample, then the release.
    flight.drag({150, 150});
    flight.release();
    frame();
    // A single sample gives no speed, so the ball stays where it was let go and turns for home on
    // the first frame.
    EXPECT_EQ(flight.position(), QPointF(150, 150));
    EXPECT_EQ(flight.phase(), Phase::returning);
}

TEST_F(PinballFlightFixture, DragsAreKeptInsideTheArea) {
    flight.setBounds({300, 200});
    flight.drag({-50, 500});
    // The ball's position keeps 6 points from the edges: -50 becomes 6, and 500 becomes 200 - 6 =
    // 194.
    EXPECT_EQ(flight.position(), QPointF(6, 194));
    EXPECT_EQ(flight.phase(), Phase::dragging);
    // A drag stops whatever ran.
    EXPECT_TRUE(timer() == nullptr || !timer()->active);
}

TEST_F(PinballFlightFixture, ASlowThrowSettlesAtOnceAndGlidesHome) {
    fling({100, 200}, 0.3, 0.01);  // 30 points/s
    frame();
    EXPECT_EQ(flight.phase(), Phase::returning);
    // Half way through the glide, the ease-out has done 87.5 %.
    const QPointF from = flight.position();
    frame(0.25);
    // The glide lasts half a second and eases out by the cube: at 0.25 s the share still to go is
    // 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_NEAR(flight.position().x(), from.x() + (300 - from.x()) * 0.875, 1e-6);
    // 0.25 + 0.26 = 0.51 s, just past the end of the glide, so the ball must sit exactly on its
    // home.
    frame(0.26);
    EXPECT_EQ(flight.position(), QPointF(300, 50));
    EXPECT_EQ(flight.phase(), Phase::resting);
    EXPECT_FALSE(flight.isRunning());
}

TEST_F(PinballFlightFixture, AFlightThatNeverSlowsGoesHomeAfterFiveSeconds) {
    flight.setBounds({4000, 4000});
    // Starts at the capped 2200 points/s. The damping alone leaves about 110 after five seconds,
    // well above the 30 that settle at once, so it is the time limit that ends this flight.
    fling({2000, 2000}, 30, 0.01);
    ASSERT_EQ(timer()->interval, 1.0 / 60);
    EXPECT_EQ(timer()->tolerance, 0);
    EXPECT_TRUE(timer()->repeats);
    const Date launched = clock.now();
    while (flight.phase() == Phase::bouncing) frame();
    EXPECT_GT(clock.now() - launched, 5.0);
    // The limit is only noticed on a frame, so the flight may run over by one frame; the last term
    // allows for rounding.
    EXPECT_LE(clock.now() - launched, 5.0 + 1.0 / 60 + 1e-9);
}

TEST_F(PinballFlightFixture, AClockSetBackNeverReachesTheBall) {
    fling({100, 200}, 10, 0.01);
    frame();
    const QPointF before = flight.position();
    // A step back gives no negative time step: the ball stays for that frame.
    frame(-30);
    EXPECT_EQ(flight.position(), before);
    // A stall moves it by one capped step at most.
    frame(10);
    // 0.05 s is the longest step a frame may take, so even at top speed a ten-second stall moves
    // the ball 110 points at most.
    EXPECT_LE(std::fabs(flight.position().x() - before.x()), 2200 * 0.05);
}

TEST_F(PinballFlightFixture, ReduceMotionSendsTheBallStraightHomeInAQuarterSecond) {
    flight.setReduceMotion(true);
    fling({100, 200}, 30, 0.01);
    // No bouncing phase at all: the release itself starts the way home, however hard the throw.
    EXPECT_EQ(flight.phase(), Phase::returning);
    frame(0.2);
    EXPECT_EQ(flight.phase(), Phase::returning);
    // 0.2 + 0.06 = 0.26 s, just past the quarter second.
    frame(0.06);
    EXPECT_EQ(flight.phase(), Phase::resting);
    EXPECT_EQ(flight.position(), QPointF(300, 50));
}

TEST_F(PinballFlightFixture, TheGlideFollowsAHomeThatMoves) {
    int asked = 0;
    flight.refreshHome = [&] {
        ++asked;
        // The home moves on the second call, after the flight has already asked once, so a glide
        // that kept its first answer would end at the old place.
        if (asked == 2) flight.setHome({320, 60});
    };
    fling({100, 200}, 0.1, 0.01);
    frame();
    while (flight.phase() == Phase::returning) frame();
    EXPECT_EQ(flight.position(), QPointF(320, 60));
}

TEST_F(PinballFlightFixture, AtRestNoTimerRuns) {
    // Setting the bounds and the home in SetUp() has made no timer; only a flight needs one.
    EXPECT_TRUE(timers.made.empty());
    EXPECT_FALSE(flight.isRunning());
    fling({100, 200}, 0.1, 0.01);
    EXPECT_TRUE(flight.isRunning());
    while (flight.phase() != Phase::resting) frame();
    EXPECT_FALSE(flight.isRunning());
}

TEST(PinballFlightTests, TheFlightsTimerGoesWithIt) {
    FixedClock clock;
    FakeTimers timers;
    {
        PinballFlight flight(clock, nullptr, timers.factory());
        flight.setBounds({300, 200});
        flight.drag({10, 10});
        flight.release();
        ASSERT_EQ(timers.made.size(), 1u);
        EXPECT_TRUE(*timers.made.back().alive);
    }
    // The flag can still be read after the timer is gone, and shows that destroying a flight in
    // mid-run takes its timer along.
    EXPECT_FALSE(*timers.made.back().alive);
}

}  // namespace
