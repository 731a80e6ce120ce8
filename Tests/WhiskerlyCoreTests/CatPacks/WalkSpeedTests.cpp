/*
 * Checks the walking arithmetic, from a look's stride to the pace of its legs and the cat's path
 * across the screen. Stride, canvas and body size give the seconds per walk cycle, which with the
 * frame count give a frame rate, and that rate gives a speed in points. Distance, duration, travel
 * fraction and speed fraction then describe one trapezoid: speed ramps up, holds and ramps down. A
 * separate parabolic family covers the same ground with a smooth rise and fall. Bad input gives a
 * fallback or no value, so NaN and infinity appear throughout.
 */
#include "CatPacks/WalkSpeed.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace whiskerly;

namespace {

const double walkNan = std::numeric_limits<double>::quiet_NaN();
const double walkInf = std::numeric_limits<double>::infinity();

TEST(WalkSpeed, CycleSecondsComesFromTheStrideOrTheLook) {
    struct Case {
        const char* rule;
        std::optional<double> stride;
        int canvas;
        std::optional<QString> look;
        std::optional<double> body;
        double expected;
    };
    // The base formula is stride / canvas / (3/28), held between 1.1 and 1.8 seconds: 100 / 512
    // gives about 1.82, so 1.8. The 3/28 grows with body / 283, which is why doubling both stride
    // and body leaves the time at about 1.46. Unusable strides or canvases give 1.5, and the fixed
    // look's 2.0 lies outside the clamp.
    const Case cases[] = {
        {"100 px stride on 512 px, no body: 1.82 clamped to 1.8", 100, 512, std::nullopt, std::nullopt, 1.8},
        {"white-black-patches is fixed, before any stride test", std::nullopt, 0, QStringLiteral("white-black-patches"),
         std::nullopt, 2.0},
        {"white-black-patches ignores its stride", 60, 512, QStringLiteral("white-black-patches"), 283.0, 2.0},
        {"no stride", std::nullopt, 512, QStringLiteral("tabby"), std::nullopt, 1.5},
        {"a zero stride", 0.0, 512, std::nullopt, std::nullopt, 1.5},
        {"a stride that is not finite", walkInf, 512, std::nullopt, std::nullopt, 1.5},
        {"a canvas under one pixel", 100, 0, std::nullopt, std::nullopt, 1.5},
        {"the reference body: the same as no body", 80, 512, std::nullopt, 283.0, 80.0 / 512 / (3.0 / 28)},
        {"a body twice the reference walks twice as fast", 160, 512, std::nullopt, 566.0, 160.0 / 512 / (6.0 / 28)},
        {"a short stride is clamped to 1.1", 40, 512, std::nullopt, std::nullopt, 1.1},
        {"a body that is not valid is ignored", 80, 512, std::nullopt, -10.0, 80.0 / 512 / (3.0 / 28)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_NEAR(WalkSpeed::cycleSeconds(c.stride, c.canvas, c.look, c.body), c.expected, 1e-12);
    }
}

TEST(WalkSpeed, FramesPerSecondAndStrideMatchedSpeed) {
    // Frames divided by cycle seconds, 12 / 1.5 = 8. The odd inputs fit floors of one frame and
    // 0.1 second: 1 / 0.1 = 10 for two zeros, and 12 / 0.1 = 120 when the time is NaN.
    EXPECT_DOUBLE_EQ(WalkSpeed::walkFPS(0, 0), 10);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkFPS(12, 1.5), 8);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkFPS(12, walkNan), 120);

    struct Case {
        const char* rule;
        std::optional<double> stride;
        int canvas;
        double box, fps;
        int frames;
        std::optional<double> expected;
    };
    // The cat moves one scaled stride per cycle so that its feet don't slide: 8 × 140 × (100 /
    // 512) / 12 is about 18.2 points a second. The second row works out at 1000 and is cut to 120.
    // Input that can't be used gives no value instead of the minimum of 10, so the caller can tell
    // the two apart.
    const Case cases[] = {
        {"one stride per cycle", 100, 512, 140, 8, 12, 8 * 140 * (100.0 / 512) / 12},
        {"above 120 is 120", 512, 512, 200, 60, 12, 120.0},
        {"below 10 is 10", 10, 512, 110, 4, 12, 10.0},
        {"no stride", std::nullopt, 512, 140, 8, 12, std::nullopt},
        {"a stride that is not a number", walkNan, 512, 140, 8, 12, std::nullopt},
        {"no canvas", 100, 0, 140, 8, 12, std::nullopt},
        {"no fps", 100, 512, 140, 0, 12, std::nullopt},
        {"no frames", 100, 512, 140, 8, 0, std::nullopt},
        {"no box", 100, 512, 0, 8, 12, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto speed = WalkSpeed::pointsPerSecond(c.stride, c.canvas, c.box, c.fps, c.frames);
        // Stops the test on a mismatch, because the comparison below dereferences both optionals.
        ASSERT_EQ(speed.has_value(), c.expected.has_value());
        if (speed) {
            EXPECT_DOUBLE_EQ(*speed, *c.expected);
        }
    }
}

TEST(WalkSpeed, DistanceAndDurationAreInverses) {
    // Each ramp takes 0.35 seconds and covers half the distance of full speed, so the two together
    // cost one ramp: 20 × (3 − 0.35) = 53. Half a second is too short for two full ramps; they
    // shrink to 0.25 each and give 20 × 0.25 = 5.
    EXPECT_DOUBLE_EQ(WalkSpeed::walkDistance(20, 3), 53);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkDistance(20, 0.5), 5);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkDistance(20, 0), 0);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkDistance(20, walkInf), 0);
    // 3.5 points at speed 10 is the changeover, where two full ramps just fit: 3.5 / 10 + 0.35 =
    // 0.7. Below it the time is a square root or ratio of the ramps alone, here 2 × 2 / 10 = 0.4.
    EXPECT_DOUBLE_EQ(WalkSpeed::walkDuration(3.5, 10), 0.7);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkDuration(2, 10), 0.4);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkDistance(10, WalkSpeed::walkDuration(3.5, 10)), 3.5);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkDistance(10, WalkSpeed::walkDuration(2, 10)), 2);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkDuration(53, 20), 3);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkDuration(-5, 10), 0);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkDuration(5, 0), 0);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkDuration(5, -3), 0);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkDuration(walkInf, 10), 0);
}

TEST(WalkSpeed, TravelFractionRunsFromZeroToOneWithoutJumps) {
    // 0.3 is too short for full ramps, 0.7 is exactly two of them, and the longer legs have a
    // steady middle part.
    for (const double duration : {0.3, 0.7, 3.0, 12.0}) {
        SCOPED_TRACE(duration);
        EXPECT_DOUBLE_EQ(WalkSpeed::walkTravelFraction(0, duration), 0);
        EXPECT_NEAR(WalkSpeed::walkTravelFraction(1, duration), 1, 1e-12);
        EXPECT_NEAR(WalkSpeed::walkTravelFraction(0.5, duration), 0.5, 1e-12);
        // Continuous at the ramp ends and never going back.
        const double r = std::min(duration / 2, WalkSpeed::rampSeconds);
        // The formula changes at these two fractions. Travel is at most twice as steep as a
        // straight line, so a step of 2e-9 moves it by about 4e-9 at most, and a difference over
        // 1e-6 means a jump.
        for (const double boundary : {r / duration, 1 - r / duration}) {
            EXPECT_NEAR(WalkSpeed::walkTravelFraction(boundary - 1e-9, duration),
                        WalkSpeed::walkTravelFraction(boundary + 1e-9, duration), 1e-6);
        }
        double previous = 0;
        for (int i = 1; i <= 200; ++i) {
            const double value = WalkSpeed::walkTravelFraction(i / 200.0, duration);
            // The small allowance is for rounding, which could make nearly equal values appear to
            // go back.
            EXPECT_GE(value, previous - 1e-12);
            previous = value;
        }
    }
    // Without a usable duration there is no ramp to work out, so the fraction passes straight
    // through, clamped to 0–1. A NaN fraction becomes 0, which keeps the cat at its starting
    // point.
    EXPECT_DOUBLE_EQ(WalkSpeed::walkTravelFraction(0.3, 0), 0.3);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkTravelFraction(1.7, -1), 1);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkTravelFraction(0.3, walkNan), 0.3);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkTravelFraction(walkNan, 3), 0);
    EXPECT_DOUBLE_EQ(WalkSpeed::walkTravelFraction(-1, 3), 0);
}

TEST(WalkSpeed, SpeedFractionRampsAtBothEnds) {
    struct Case {
        const char* rule;
        double fraction, duration, expected;
    };
    // In a 3-second leg the fraction 0.175 / 3 is 0.175 seconds in, half of the 0.35-second ramp,
    // hence half speed.
    const Case cases[] = {
        {"standing at the start", 0, 3, 0},
        {"full speed in the middle", 0.5, 3, 1},
        {"halfway up the ramp", 0.175 / 3, 3, 0.5},
        {"standing at the end", 1, 3, 0},
        {"no duration: full speed", 0.3, 0, 1},
        {"an endless duration counts as none", 0.3, walkInf, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_NEAR(WalkSpeed::walkSpeedFraction(c.fraction, c.duration), c.expected, 1e-12);
    }
}

TEST(WalkSpeed, WalkCycleRateNeverDropsBelowAQuarterOfThePace) {
    struct Case {
        const char* rule;
        double fraction, duration, pace, expected;
    };
    // The rate is the pace times the speed fraction, with the fraction held to at least 0.25 so
    // the legs still move while the cat starts or stops. The floor scales with the pace: 2 gives
    // 0.5 and 1 gives 0.25.
    const Case cases[] = {
        {"at the start", 0, 3, 2, 0.5},
        {"at the end", 1, 3, 1, 0.25},
        {"in the middle of a long leg", 0.5, 3, 1.1, 1.1},
        {"no duration: the pace", 0.1, 0, 1.5, 1.5},
        {"no pace", 0.5, 3, 0, 0},
        {"a negative pace", 0.5, 3, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_DOUBLE_EQ(WalkSpeed::walkCycleRate(c.fraction, c.duration, c.pace), c.expected);
    }
}

TEST(WalkSpeed, TheParabolicFamily) {
    // A parabolic speed averages two thirds of its peak: 30 × 2 × 2/3 = 40. The cycle rate follows
    // 4 × f × (1 − f), so 0.1 gives 0.36, again with a floor of 0.25, which also catches the
    // out-of-range 2.
    EXPECT_DOUBLE_EQ(WalkSpeed::distance(30, 2), 40);
    EXPECT_DOUBLE_EQ(WalkSpeed::cycleRate(0.5), 1);
    EXPECT_DOUBLE_EQ(WalkSpeed::cycleRate(0), 0.25);
    EXPECT_DOUBLE_EQ(WalkSpeed::cycleRate(0.1), 0.36);
    EXPECT_DOUBLE_EQ(WalkSpeed::cycleRate(2), 0.25);
    EXPECT_DOUBLE_EQ(WalkSpeed::pacedCycleRate(0.5, 2), 2);
    EXPECT_DOUBLE_EQ(WalkSpeed::pacedCycleRate(0.5, -1), 0);
    // The second argument scales the rate but is capped at 1, so 3 acts like 1; zero and infinity
    // stop the cycle.
    EXPECT_DOUBLE_EQ(WalkSpeed::distanceCycleRate(0.5, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(WalkSpeed::distanceCycleRate(0.5, 3), 1);
    EXPECT_DOUBLE_EQ(WalkSpeed::distanceCycleRate(0.5, walkInf), 0);
    EXPECT_DOUBLE_EQ(WalkSpeed::distanceCycleRate(0.5, 0), 0);
    // The sign of the distance is dropped, so walking left counts like walking right. A tiny move
    // of 0.9 counts as none, although 0.9 / 80 would be about 0.011.
    EXPECT_DOUBLE_EQ(WalkSpeed::distanceRatio(-40, 80), 0.5);
    EXPECT_DOUBLE_EQ(WalkSpeed::distanceRatio(200, 80), 1);
    EXPECT_DOUBLE_EQ(WalkSpeed::distanceRatio(0.9, 80), 0);
    EXPECT_DOUBLE_EQ(WalkSpeed::distanceRatio(40, 0), 0);
    EXPECT_DOUBLE_EQ(WalkSpeed::distanceRatio(walkNan, 80), 0);
}

}  // namespace
