#include "Desktop/FullscreenHeuristic.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// A 1440 x 900 screen to the right of the primary, in top-left space.
const ScreenRect screen{1440, 0, 2880, 900};
constexpr std::int32_t app = 4242;

WindowInfo window(ScreenRect bounds, std::int32_t pid = app, int layer = 0) { return {pid, layer, bounds}; }

TEST(FullscreenHeuristic, TheFrontmostAppMustCoverTheScreenAndReachItsTop) {
    struct Case {
        const char* rule;
        std::vector<WindowInfo> windows;
        bool expected;
    };
    const Case cases[] = {
        {"covering all but a 30-point strip at the top", {window({1440, 30, 2880, 900})}, true},
        {"the whole screen", {window(screen)}, true},
        {"within the tolerance of 1 on every side", {window({1441, 1, 2879, 899})}, true},
        {"ending 2 points above the bottom edge", {window({1440, 0, 2880, 898})}, false},
        {"1.5 points short of the left edge", {window({1441.5, 0, 2880, 900})}, false},
        {"starting 46 points below the top", {window({1440, 46, 2880, 900})}, false},
        {"starting exactly 45 points below the top", {window({1440, 45, 2880, 900})}, true},
        {"two windows together: wide and low, small at the top left",
         {window({1440, 300, 2880, 900}), window({1440, 0, 1700, 200})}, true},
        {"the small top window alone", {window({1440, 0, 1700, 200})}, false},
        {"another process's window never counts", {window(screen, app + 1)}, false},
        {"a window in another layer never counts", {window(screen, app, 25)}, false},
        {"a window on another screen does not overlap", {window({0, 0, 1440, 900})}, false},
        {"a window only touching the screen's edge does not overlap", {window({0, 0, 1440, 900}),
                                                                       window({1440, 300, 2880, 900})}, false},
        {"no windows", {}, false},
        {"an inverted window overlaps nothing", {window({2880, 900, 1440, 0})}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(FullscreenHeuristic::isFullscreen(app, c.windows, screen, 1, 45), c.expected);
    }
}

}  // namespace
