#include "Desktop/KeepClearArea.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(KeepClearArea, GapIsTheDistanceBetweenTheRectangles) {
    struct Case {
        const char* rule;
        ScreenRect a, b;
        double expected;
    };
    const Case cases[] = {
        {"overlapping", {0, 0, 100, 100}, {50, 50, 150, 150}, 0},
        {"touching along an edge", {0, 0, 100, 100}, {100, 0, 200, 100}, 0},
        {"one inside the other", {0, 0, 100, 100}, {10, 10, 20, 20}, 0},
        {"3 apart across and 4 apart up", {0, 0, 100, 100}, {103, 104, 200, 200}, 5},
        {"the same in the other order", {103, 104, 200, 200}, {0, 0, 100, 100}, 5},
        {"only side by side", {0, 0, 10, 10}, {30, 5, 40, 8}, 20},
        {"only one above the other", {0, 0, 10, 10}, {2, 17, 8, 30}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_DOUBLE_EQ(KeepClearArea::gap(c.a, c.b), c.expected);
    }
}

}  // namespace
