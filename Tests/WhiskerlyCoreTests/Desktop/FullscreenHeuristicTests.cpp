/*
 * Checks when the frontmost app counts as filling a screen. One table feeds window lists to the
 * heuristic, which has to ignore windows of other processes, other layers and other screens, then
 * judge the remaining ones together against the screen's edges. The sides and the bottom must be
 * reached closely, while a strip at the top may stay open.
 */
#include "Desktop/FullscreenHeuristic.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// A 1440 x 900 screen to the right of the primary, in top-left space.
const ScreenRect fullScreenRect{1440, 0, 2880, 900};
constexpr std::int32_t frontApp = 4242;

// The defaults describe a window that counts, so a case passes a pid or layer only when that is
// what should disqualify it.
WindowInfo frontWindow(ScreenRect bounds, std::int32_t pid = frontApp, int layer = 0) { return {pid, layer, bounds}; }

TEST(FullscreenHeuristic, TheFrontmostAppMustCoverTheScreenAndReachItsTop) {
    struct Case {
        const char* rule;
        std::vector<WindowInfo> windows;
        bool expected;
    };
    // Rectangles are left, top, right, bottom with y growing downwards. Where a window ends
    // exactly at x = 1440, it must be dropped before the others are judged: counted in, its top at
    // 0 would make up for the low window that starts at 300.
    const Case cases[] = {
        {"covering all but a 30-point strip at the top", {frontWindow({1440, 30, 2880, 900})}, true},
        {"the whole screen", {frontWindow(fullScreenRect)}, true},
        {"within the tolerance of 1 on every side", {frontWindow({1441, 1, 2879, 899})}, true},
        {"ending 2 points above the bottom edge", {frontWindow({1440, 0, 2880, 898})}, false},
        {"1.5 points short of the left edge", {frontWindow({1441.5, 0, 2880, 900})}, false},
        {"starting 46 points below the top", {frontWindow({1440, 46, 2880, 900})}, false},
        {"starting exactly 45 points below the top", {frontWindow({1440, 45, 2880, 900})}, true},
        {"two windows together: wide and low, small at the top left",
         {frontWindow({1440, 300, 2880, 900}), frontWindow({1440, 0, 1700, 200})}, true},
        {"the small top window alone", {frontWindow({1440, 0, 1700, 200})}, false},
        {"another process's window never counts", {frontWindow(fullScreenRect, frontApp + 1)}, false},
        {"a window in another layer never counts", {frontWindow(fullScreenRect, frontApp, 25)}, false},
        {"a window on another screen does not overlap", {frontWindow({0, 0, 1440, 900})}, false},
        {"a window only touching the screen's edge does not overlap", {frontWindow({0, 0, 1440, 900}),
                                                                       frontWindow({1440, 300, 2880, 900})}, false},
        {"no windows", {}, false},
        {"an inverted window overlaps nothing", {frontWindow({2880, 900, 1440, 0})}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The 1 is the edge tolerance, the 45 the tallest open strip at the top. A left edge at
        // 1441.5 misses 1440 by 1.5 and fails; a top at 45 passes.
        EXPECT_EQ(FullscreenHeuristic::isFullscreen(frontApp, c.windows, fullScreenRect, 1, 45), c.expected);
    }
}

}  // namespace
