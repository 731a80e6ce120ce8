/*
 * Checks the two chart helpers: ticks() picks round value marks up to a top value, and
 * keptInside() shifts a label sideways into its bounds. Both are plain functions of their
 * arguments, so tables of cases cover them.
 */
#include "Theme/ChartScale.h"

#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;

namespace {

// The finest step of the 1, 2, 5 series that leaves at most three marks above zero wins. For 60, a
// step of 10 would give six marks, so 20 is taken; for 5, a step of 1 gives five, so 2 is taken
// and the marks end at 4, below the top.
TEST(ChartScale, ValueMarksStepOneTwoFiveWithAtMostThreeAboveZero) {
    struct Case {
        const char* rule;
        double top;
        std::vector<double> marks;
    } cases[] = {
        {"the least scale of two", 2, {0, 1, 2}},
        {"a fraction of one", 9.0 / 7, {0, 0.5, 1}},
        {"twenty in a day", 20, {0, 10, 20}},
        {"five minutes", 5, {0, 2, 4}},
        {"an hour of focus", 60, {0, 20, 40, 60}},
        {"three", 3, {0, 1, 2, 3}},
        {"seven", 7, {0, 2, 4, 6}},
        {"nothing", 0, {0}},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ChartScale::ticks(c.top), c.marks);
    }
}

TEST(ChartScale, ALabelMovesSidewaysIntoItsBounds) {
    const QRectF bounds(0, 0, 100, 20);
    struct Case {
        const char* rule;
        QRectF label;
        QRectF kept;
    } cases[] = {
        {"past the left edge", QRectF(-10, 5, 30, 10), QRectF(0, 5, 30, 10)},
        {"past the right edge", QRectF(90, 5, 30, 10), QRectF(70, 5, 30, 10)},
        {"inside: unmoved", QRectF(20, 5, 30, 10), QRectF(20, 5, 30, 10)},
        {"wider than the bounds: at their left", QRectF(-10, 5, 130, 10), QRectF(0, 5, 130, 10)},
        {"never moved up or down", QRectF(-10, -30, 30, 10), QRectF(0, -30, 30, 10)},
    };
    // When a label cannot fit, the left edge wins, so its start stays readable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ChartScale::keptInside(c.label, bounds), c.kept);
    }
}

}  // namespace
