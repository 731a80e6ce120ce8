/*
 * Checks that a chart fill starts empty and animates on its first show, but stands at its full
 * value at once under Reduce Motion or after it has started.
 */
#include "Dashboard/FillReveal.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(FillReveal, AFillGrowsOnceJumpsUnderReduceMotionAndNeverAgain) {
    struct Case {
        const char* rule;
        bool started, reduceMotion;
        FillReveal::Start start;
        double value;
    };
    // Start and value must agree: animate goes with 0, because growth needs an empty fill to begin
    // from, while jump and none go with 1.
    const Case cases[] = {
        {"first show: grow from empty", false, false, FillReveal::Start::animate, 0},
        {"Reduce Motion: at its value at once", false, true, FillReveal::Start::jump, 1},
        {"already shown", true, false, FillReveal::Start::none, 1},
        {"already shown wins over Reduce Motion", true, true, FillReveal::Start::none, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(FillReveal::start(c.started, c.reduceMotion), c.start);
        EXPECT_EQ(FillReveal::value(c.started, c.reduceMotion), c.value);
    }
}

}  // namespace
