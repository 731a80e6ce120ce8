/*
 * Fixes the exact output of the seeded generator and its behavior when copied, and checks the
 * system generator only by range and spread.
 */
#include "Platform/RandomSource.h"

#include <gtest/gtest.h>

using namespace whiskerly;

TEST(SeededRandomSource, IsSplitMix64) {
    SeededRandomSource source(1);
    EXPECT_DOUBLE_EQ(source.nextDouble(), 0.5665615751722809);
    EXPECT_DOUBLE_EQ(source.nextDouble(), 0.7457817572627011);
    EXPECT_DOUBLE_EQ(source.nextDouble(), 0.9710027535867962);
}

TEST(SeededRandomSource, ZeroSeedMeansTheIncrement) {
    SeededRandomSource zero(0), increment(SeededRandomSource::increment);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(zero.nextDouble(), increment.nextDouble());
}

TEST(SeededRandomSource, CopiesAdvanceOnTheirOwn) {
    SeededRandomSource a(42);
    a.nextDouble();
    SeededRandomSource b = a;
    EXPECT_EQ(a.nextDouble(), b.nextDouble());
    a.nextDouble();
    // By now a has drawn three times in all, while b stands at two: the draw it was copied with
    // and its own.
    EXPECT_NE(a.state, b.state);
}

TEST(SystemRandomSource, StaysInTheUnitInterval) {
    SystemRandomSource source;
    // Starting at the opposite ends makes the first draw replace both.
    double lowest = 1, highest = 0;
    for (int i = 0; i < 2000; ++i) {
        const double r = source.nextDouble();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // The chance that 2000 even draws all miss the lowest tenth is 0.9^2000, below 1e-91, so bad
    // luck does not explain a failure.
    EXPECT_LT(lowest, 0.1);
    EXPECT_GT(highest, 0.9);
}
