/*
 * Checks how a Dock frame and a screen height of 900 are turned into showing, hidden or unknown.
 * Only a frame wider than it is high is judged by its height above the bottom edge.
 */
#include "Desktop/DockState.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(DockState, OnlyAHorizontalDockShowsOrHides) {
    struct Case {
        const char* rule;
        std::optional<DockGeometry> dock;
        DockState expected;
    };
    // The visible part is 900 - y: 2.1 points at y 897.9 still shows, while exactly 2 at y 898
    // counts as hidden.
    const Case cases[] = {
        {"no reading", std::nullopt, DockState::unknown},
        {"a side Dock", DockGeometry{0, 200, 70, 500}, DockState::unknown},
        {"a square counts as vertical", DockGeometry{0, 830, 70, 70}, DockState::unknown},
        {"a bottom Dock well up", DockGeometry{300, 830, 840, 70}, DockState::showing},
        {"just over 2 points up", DockGeometry{300, 897.9, 840, 70}, DockState::showing},
        {"exactly 2 points up is hidden", DockGeometry{300, 898, 840, 70}, DockState::hidden},
        {"below the screen", DockGeometry{300, 904, 840, 70}, DockState::hidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(DockStates::of(c.dock, 900), c.expected);
    }
    EXPECT_EQ(DockStates::hiddenTolerance, 2);
}

}  // namespace
