/*
 * Feeds Dock readings with explicit times in seconds into a DockReadingHold and checks how long a
 * good reading covers for missing ones. A good reading is returned and stored with its time; a
 * miss returns the stored one until it is more than one second old, then clears it.
 */
#include "Desktop/DockReadingHold.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

const DockGeometry holdGood{300, 830, 840, 70};
const DockGeometry holdMoved{280, 820, 880, 80};

TEST(DockReadingHold, KeepsTheLastGoodReadingForOneSecond) {
    DockReadingHold hold;
    EXPECT_EQ(hold.resolve(std::nullopt, 10), std::nullopt);
    EXPECT_EQ(hold.resolve(holdGood, 10), holdGood);
    EXPECT_EQ(hold.resolve(std::nullopt, 10.8), holdGood);
    EXPECT_EQ(hold.resolve(std::nullopt, 11.0), holdGood);  // exactly the limit still holds
    // Stops the test here if nothing is stored, since the next line dereferences the optional.
    ASSERT_TRUE(hold.lastGood);
    EXPECT_EQ(hold.lastGood->time, 10);  // a held answer does not refresh the hold
    EXPECT_EQ(hold.resolve(std::nullopt, 11.2), std::nullopt);
    EXPECT_EQ(hold.lastGood, std::nullopt);
}

TEST(DockReadingHold, AMissAfterTheLimitForgetsAndANewReadingStartsAFreshHold) {
    DockReadingHold hold;
    EXPECT_EQ(hold.resolve(holdGood, 0), holdGood);
    EXPECT_EQ(hold.resolve(std::nullopt, 1.2), std::nullopt);
    EXPECT_EQ(hold.resolve(std::nullopt, 1.3), std::nullopt);  // nothing is brought back
    EXPECT_EQ(hold.resolve(holdMoved, 5), holdMoved);
    EXPECT_EQ(hold.resolve(std::nullopt, 5.8), holdMoved);
}

TEST(DockReadingHold, ResetForgetsTheReading) {
    DockReadingHold hold;
    EXPECT_EQ(hold.resolve(holdGood, 0), holdGood);
    hold.reset();
    // At 0.1 the reading would still be held, so only the reset explains the empty answer.
    EXPECT_EQ(hold.resolve(std::nullopt, 0.1), std::nullopt);
}

}  // namespace
