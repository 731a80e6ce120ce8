/*
 * Checks that seconds turn into whole minutes by rounding up, so 0.2 still counts as 1, while zero
 * and negative values give 0.
 */
#include "Intents/SiriState.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(SiriState, MinutesLeftAreRoundedUp) {
    struct Case {
        double seconds;
        qint64 minutes;
    };
    for (const auto& c : {Case{61, 2}, Case{60, 1}, Case{59.5, 1}, Case{0.2, 1}, Case{0, 0}, Case{-3, 0},
                          Case{1500, 25}})
        EXPECT_EQ(SiriState::minutesLeft(c.seconds), c.minutes) << c.seconds;
}

}  // namespace
