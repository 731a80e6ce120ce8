/*
 * Checks how GlanceMoment picks a short stretch of an idle clip to play, which frame it holds and
 * how long the whole plan lasts.
 */
#include "CatPacks/GlanceMoment.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using Step = GlanceMoment::Step;

namespace {

TEST(GlanceMoment, HoldsTheMostFrequentFrameOfTheFirstRun) {
    // The first run is indexes 3 to 7, as base and blink frames do not count. L1 occurs most, so
    // index 4 is held for 2 s and its repeats are dropped: 0.1 + 2.0 + 0.1 = 2.2.
    const std::vector<QString> frames{"base", "idle_blink_0", "base", "L0", "L1", "L1", "L1", "L2", "base", "L9"};
    const auto steps = GlanceMoment::plan(frames, 10, 2);
    ASSERT_TRUE(steps.has_value());
    EXPECT_EQ(*steps, (std::vector<Step>{{3, 0.1}, {4, 2.0}, {7, 0.1}}));
    EXPECT_DOUBLE_EQ(GlanceMoment::duration(*steps), 2.2);
}

TEST(GlanceMoment, NoRunNoPlan) {
    EXPECT_EQ(GlanceMoment::plan({}, 10, 2), std::nullopt);
    EXPECT_EQ(GlanceMoment::plan({"a_blink_1", "b_blink_2"}, 10, 2), std::nullopt);
    EXPECT_EQ(GlanceMoment::plan({"base", "base", "base"}, 10, 2), std::nullopt);
    EXPECT_EQ(GlanceMoment::plan({"base", "look"}, 0, 2), std::nullopt);
    EXPECT_DOUBLE_EQ(GlanceMoment::duration({}), 0);
}

TEST(GlanceMoment, TiesGoToTheNameSortingFirstAndSlowClipsHoldLonger) {
    const auto tie = GlanceMoment::plan({"base", "m", "k", "m", "k"}, 30, 2);
    ASSERT_TRUE(tie.has_value());
    EXPECT_EQ(*tie, (std::vector<Step>{{1, 1.0 / 30}, {2, 2.0}, {3, 1.0 / 30}}));

    const auto fast = GlanceMoment::plan({"base", "look"}, 30, 2);
    EXPECT_DOUBLE_EQ(GlanceMoment::duration(fast.value()), 2.0);
    // At 0.25 fps one frame already lasts 4 s, longer than the 2 s hold.
    const auto slow = GlanceMoment::plan({"base", "look"}, 0.25, 2);
    EXPECT_DOUBLE_EQ(GlanceMoment::duration(slow.value()), 4.0);
}

}  // namespace
