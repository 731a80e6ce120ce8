/*
 * Checks the timings for showing and removing a bubble at the two motion levels. With full motion
 * the leaving time grows with the theme's dismiss frames and their rate; with reduced motion those
 * frames add nothing.
 */
#include "Bubbles/BubbleTimeline.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

BubbleTheme themeWithDismiss(int frames, double fps) {
    BubbleTheme t;
    t.dismiss.frames.assign(size_t(frames), QStringLiteral("d"));
    t.dismiss.fps = fps;
    t.tailInStart = 0.9;  // not read: the tail's start is fixed
    return t;
}

TEST(BubbleTimeline, FullAndReducedMotion) {
    struct Case {
        const char* rule;
        BubbleTheme theme;
        MotionLevel level;
        BubbleTimeline expected;
    };
    const Case cases[] = {
        {"full motion: 6 frames at 24 fps leave in 0.4 s", themeWithDismiss(6, 24), MotionLevel::full,
         {true, 0.35, 0.25, 0.35, 0.15, 6.0 / 24 + 0.15}},
        {"a dismiss fps of 0 leaves in 0.15 s", themeWithDismiss(6, 0), MotionLevel::full, {true, 0.35, 0.25, 0.35, 0.15, 0.15}},
        {"reduced motion only fades", themeWithDismiss(6, 24), MotionLevel::reduced,
         {false, 0.2, std::nullopt, 0, 0.2, 0.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(BubbleTimeline::make(c.theme, c.level), c.expected);
    }
    // The table repeats the sum 6.0 / 24 + 0.15 and can compare exactly; the decimal 0.4 needs a
    // tolerance.
    EXPECT_NEAR(BubbleTimeline::make(themeWithDismiss(6, 24), MotionLevel::full).leaveDuration, 0.4, 1e-12);
}

}  // namespace
