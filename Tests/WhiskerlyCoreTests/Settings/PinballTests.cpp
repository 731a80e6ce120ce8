/*
 * Checks the motion of a ball in a box: one time step with damping and wall bounces, the test for
 * having come to rest, the strength of a hit and an eased glide between two values. The functions
 * keep no state; a step takes a ball and returns the next one, and the strength of a hit is read
 * from the balls before and after.
 */
#include "Settings/Pinball.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace whiskerly;

namespace {

constexpr Pinball::Bounds pinballWide{1000, 1000};

TEST(PinballTests, StepDampsMovesAndBounces) {
    struct Case {
        const char* rule;
        Pinball::Ball ball;
        double dt;
        Pinball::Bounds bounds;
        Pinball::Ball expected;
    };
    // Speed decays by exp(-0.6 * dt), here with dt = 0.01. The damped speed is used for both the
    // move and the bounce, so each expected value carries k.
    const double k = std::exp(-0.006);
    // With radius 6 the centre may lie between 6 and 994 on the wide field. In the row of width 10
    // the limits would be 6 and 4, so the ball is held at 6 and still loses speed for one bounce.
    const Case cases[] = {
        {"no time: unchanged", {100, 100, 300, -200}, 0, pinballWide, {100, 100, 300, -200}},
        {"no time outside the limits: mirrored and clamped", {2, 100, 0, 0}, 0, pinballWide, {10, 100, 0, 0}},
        {"at the wall at rest: no move", {6, 6, 0, 0}, 0.01, pinballWide, {6, 6, 0, 0}},
        {"velocity damped before moving", {500, 500, 1000, 0}, 0.01, pinballWide, {500 + 1000 * k * 0.01, 500, 1000 * k, 0}},
        {"low wall mirrors and keeps 0.92", {10, 500, -1000, 0}, 0.01, pinballWide,
         {6 + (6 - (10 - 1000 * k * 0.01)), 500, 1000 * k * 0.92, 0}},
        {"high wall mirrors and turns the ball", {990, 500, 1000, 0}, 0.01, pinballWide,
         {994 - (990 + 1000 * k * 0.01 - 994), 500, -1000 * k * 0.92, 0}},
        {"narrow area holds the ball at the radius", {8, 500, 100, 0}, 0.01, {10, 1000}, {6, 500, -100 * k * 0.92, 0}},
        {"corner: both axes bounce", {7, 7, -200, -200}, 0.01, pinballWide,
         {6 + (6 - (7 - 200 * k * 0.01)), 6 + (6 - (7 - 200 * k * 0.01)), 200 * k * 0.92, 200 * k * 0.92}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto got = Pinball::step(c.ball, c.dt, c.bounds, 6);
        EXPECT_NEAR(got.x, c.expected.x, 1e-9);
        EXPECT_NEAR(got.y, c.expected.y, 1e-9);
        EXPECT_NEAR(got.vx, c.expected.vx, 1e-9);
        EXPECT_NEAR(got.vy, c.expected.vy, 1e-9);
    }
}

TEST(PinballTests, TheWorkedLowWallExample) {
    const auto got = Pinball::step({10, 500, -1000, 0}, 0.01, pinballWide, 6);
    // The damped speed is -994.02, which moves the ball from 10 to 0.06. Mirrored at 6 that is 12
    // - 0.06 = 11.94, and the speed becomes 994.02 * 0.92 = 914.50.
    EXPECT_NEAR(got.x, 11.94, 0.01);
    EXPECT_NEAR(got.vx, 914.50, 0.01);
}

TEST(PinballTests, StepCrossingBothWallsLosesTwiceAndEndsInside) {
    // Width 20: a fast ball crosses the low wall, its mirror overshoots the high wall.
    const auto got = Pinball::step({10, 500, -3000, 0}, 0.01, {20, 1000}, 6);
    // The move ends near -19.8, the low wall mirrors it to 31.8 and the high wall at 14 to -3.8,
    // which is clamped to 6. Two turns leave the speed negative and cut by 0.92 twice.
    EXPECT_GE(got.x, 6);
    EXPECT_LE(got.x, 14);
    EXPECT_LT(got.vx, 0);
    EXPECT_NEAR(std::fabs(got.vx), 3000 * std::exp(-0.006) * 0.92 * 0.92, 1e-9);
}

TEST(PinballTests, SettlesStrictlyBelowForty) {
    EXPECT_FALSE(Pinball::isSettled({0, 0, 40, 0}));
    // Speed is the length of the vector: 24 and 32 make exactly 40, although neither axis reaches
    // it.
    EXPECT_FALSE(Pinball::isSettled({0, 0, 24, 32}));
    EXPECT_TRUE(Pinball::isSettled({0, 0, 39.99, 0}));
    EXPECT_TRUE(Pinball::isSettled({0, 0, 0, 0}));
}

TEST(PinballTests, ImpactStrength) {
    struct Case {
        const char* rule;
        Pinball::Ball before;
        Pinball::Ball after;
        std::optional<double> expected;
    };
    // A hit needs a change of sign on an axis and a speed above 60 on it. Strength is the speed
    // before the hit over 1600, at most 1: 400 / 1600 = 0.25.
    const Case cases[] = {
        {"a turn at 100 counts", {0, 0, 100, 0}, {0, 0, -92, 0}, 100.0 / 1600},
        {"60 is not above quiet", {0, 0, 60, 0}, {0, 0, -55, 0}, std::nullopt},
        {"full strength is capped", {0, 0, 2000, 0}, {0, 0, -1840, 0}, 1.0},
        {"the larger axis wins", {0, 0, 300, 500}, {0, 0, -276, -460}, 500.0 / 1600},
        {"no turn, no hit", {0, 0, 900, 900}, {0, 0, 890, 890}, std::nullopt},
        {"at rest on the wall is no hit", {6, 0, 0, 0}, {6, 0, 0, 0}, std::nullopt},
        {"a turn from negative counts", {0, 0, -400, 0}, {0, 0, 368, 0}, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto got = Pinball::impact(c.before, c.after);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected);
        }
    }
}

TEST(PinballTests, GlideEasesOutAndClamps) {
    // The curve is 1 - (1 - t)^3, so half the time covers 1 - 0.125 = 0.875 of the way. From 50 to
    // -50 that is 50 - 87.5 = -37.5.
    EXPECT_DOUBLE_EQ(Pinball::glide(0, 100, 0.5), 87.5);
    EXPECT_DOUBLE_EQ(Pinball::glide(0, 100, -1), 0);
    EXPECT_DOUBLE_EQ(Pinball::glide(0, 100, 0), 0);
    EXPECT_DOUBLE_EQ(Pinball::glide(0, 100, 1), 100);
    EXPECT_DOUBLE_EQ(Pinball::glide(0, 100, 2), 100);
    EXPECT_DOUBLE_EQ(Pinball::glide(50, -50, 0.5), -37.5);
}

}  // namespace
