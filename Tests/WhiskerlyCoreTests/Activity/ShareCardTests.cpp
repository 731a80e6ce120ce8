#include "Activity/ShareCard.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(ShareCard, AGoodWeekIsSixtyPercentOfAPositiveTarget) {
    struct Case {
        const char* rule;
        int done;
        int target;
        bool expected;
    };
    const Case cases[] = {
        {"6 of 10 is good", 6, 10, true},
        {"5 of 10 is not", 5, 10, false},
        {"3 of 5 is exactly 0.6", 3, 5, true},
        {"2 of 4 is not", 2, 4, false},
        {"beyond the target is good", 5, 4, true},
        {"a target of 0 is never good", 3, 0, false},
        {"nothing of nothing", 0, 0, false},
        {"a negative target is never good", -6, -10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ShareCard::isGoodWeek(c.done, c.target), c.expected);
    }
}

}  // namespace
