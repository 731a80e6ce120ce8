/*
 * Checks how appear animations are sampled and how they drive a SpriteView. Sampling is tested as
 * plain arithmetic on a list of steps and a time. Playing is tested on a real view, where the
 * running animation can be found as a child object named "appear", and the tests wait for it to
 * stop before reading the end values.
 */
#include "CatPacks/AppearAnimation.h"
#include "Platform/Sprite/SpriteView.h"
#include "AppTestSupport.h"

#include <QVariantAnimation>
#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::waitUntil;

namespace {

TEST(AppearAnimation, SamplesEaseBetweenKeyframes) {
    const auto steps = AppearMotion::steps(AppearStyle::pop, true);
    EXPECT_EQ(AppearAnimation::sample(steps, 0), steps[0]);
    // The pop starts at a scale of 0.9 and reaches 1.04 at 0.16, so half way, at 0.08, is 0.97.
    EXPECT_DOUBLE_EQ(AppearAnimation::sample(steps, 0.16).scaleX, 1.04);
    EXPECT_DOUBLE_EQ(AppearAnimation::sample(steps, 1.0).scaleY, 1.0);
    // Half way through a segment of an eased curve lands half way.
    EXPECT_NEAR(AppearAnimation::sample(steps, 0.08).scaleX, 0.97, 1e-6);
    // A quarter of the way in, easing lags the straight line.
    EXPECT_LT(AppearAnimation::sample(steps, 0.04).scaleX, 0.9 + 0.14 * 0.25);
}

TEST(AppearAnimation, FewerThanTwoStepsChangeNothing) {
    SpriteView view;
    AppearAnimation::play({}, view, false);
    AppearAnimation::play({{0, 0.5, 0.5, 0}}, view, false);
    // Two steps are not enough by themselves: with 0 as the first value of both, nothing may start
    // either.
    AppearAnimation::play({{0, 0.5, 0.5, 0}, {0, 2, 2, 0}}, view, false);
    EXPECT_FALSE(AppearAnimation::isRunning(view));
    EXPECT_EQ(view.appearScaleX(), 1);
}

TEST(AppearAnimation, ANewAnimationReplacesTheRunningOneAndTheEndIsHeldOnlyWhenAsked) {
    SpriteView view;
    AppearAnimation::play(AppearMotion::steps(AppearStyle::jump, true), view, false);
    AppearAnimation::play(AppearMotion::steps(AppearStyle::pop, true), view, false);
    // No events have run since the second play, so the first animation must be gone by the time
    // play returns, not merely marked for later deletion.
    EXPECT_EQ(view.findChildren<QVariantAnimation*>(QStringLiteral("appear")).size(), 1);
    ASSERT_TRUE(waitUntil([&] { return !AppearAnimation::isRunning(view); }, 3000));
    EXPECT_EQ(view.appearScaleX(), 1);
    EXPECT_EQ(view.appearLift(), 0);

    AppearAnimation::play(AppearMotion::steps(AppearStyle::jump, false), view, true);
    ASSERT_TRUE(waitUntil([&] { return !AppearAnimation::isRunning(view); }, 3000));
    // Asked to hold, the view keeps the last step of the jump until remove puts the scale back to
    // 1.
    EXPECT_DOUBLE_EQ(view.appearScaleX(), 0.55);
    EXPECT_DOUBLE_EQ(view.appearLift(), 0.28);
    AppearAnimation::remove(view);
    EXPECT_EQ(view.appearScaleY(), 1);
}

}  // namespace
