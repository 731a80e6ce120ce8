/*
 * Checks how a clip's own frame rate and a motion flag become a whole view rate from 1 to 30, and
 * which flags stop drawing. Plain values go in and no state is shared, so the tests can run in any
 * order.
 */
#include "CatPacks/RenderPolicy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace whiskerly;

namespace {

TEST(RenderPolicy, ViewRateFollowsTheClipRate) {
    struct Case {
        const char* rule;
        double clipFPS;
        int expected;
    };
    // A fractional rate under 12 is multiplied up to a whole number if one fits: 2.5 × 2 = 5. For
    // 7.5 the double, 15, is past 12, so 7.5 itself is rounded up to 8.
    const Case cases[] = {
        {"infinity draws at the most", std::numeric_limits<double>::infinity(), 30},
        {"NaN draws at the most", std::nan(""), 30},
        {"zero is one", 0, 1},
        {"negative is one", -3, 1},
        {"half a frame is one", 0.5, 1},
        {"7.5 has no multiple under 12: rounded up", 7.5, 8},
        {"2.5 doubles to 5", 2.5, 5},
        {"5.5 doubles to 11", 5.5, 11},
        {"whole rates stay", 12, 12},
        {"12.2 rounds up", 12.2, 13},
        {"29.2 rounds up", 29.2, 30},
        {"fast clips are held at 30", 45, 30},
        {"a tiny rate is never 0", 0.005, 1},
        {"1/3 frame triples to 1", 1.0 / 3.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(RenderPolicy::framesPerSecond(c.clipFPS), c.expected);
    }
}

TEST(RenderPolicy, MotionRaisesTheRateWithinTwelveToThirty) {
    // The floor of 12 applies with the motion flag set; without it a slow clip keeps its 6. The
    // cap of 30 holds either way.
    EXPECT_EQ(RenderPolicy::framesPerSecond(6, true), 12);
    EXPECT_EQ(RenderPolicy::framesPerSecond(6, false), 6);
    EXPECT_EQ(RenderPolicy::framesPerSecond(24, true), 24);
    EXPECT_EQ(RenderPolicy::framesPerSecond(60, true), 30);
}

TEST(RenderPolicy, DrawsOnlyWhenNothingHoldsItBack) {
    EXPECT_TRUE(RenderPolicy::shouldRender(false, false));
    EXPECT_FALSE(RenderPolicy::shouldRender(true, false));
    EXPECT_FALSE(RenderPolicy::shouldRender(false, true));
    EXPECT_TRUE(RenderPolicy::shouldRender(false, false, false));
    EXPECT_FALSE(RenderPolicy::shouldRender(false, false, true));
}

}  // namespace
