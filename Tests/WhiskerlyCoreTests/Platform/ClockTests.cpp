/*
 * Checks that a steady clock starts at the date it is given, or at the system time without one,
 * and then follows real elapsed time without stepping back. The one-second upper bounds only catch
 * gross errors, so a busy machine rarely fails them.
 */
#include "Platform/Clock.h"

#include <QElapsedTimer>
#include <cmath>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(SteadyClock, StartsAtItsLaunchDateAndRunsOnTheMonotonicTimer) {
    const Date launch(800000000.0);
    const SteadyClock clock(launch);
    const Date first = clock.now();
    EXPECT_GE(first, launch);
    EXPECT_LT(first - launch, 1.0);

    // A few milliseconds of real time must show on it, and no reading may go back.
    QElapsedTimer real;
    real.start();
    Date previous = first;
    while (real.nsecsElapsed() < 5'000'000) {
        const Date reading = clock.now();
        ASSERT_GE(reading, previous);
        previous = reading;
    }
    // The first reading was taken before the timer started, so this span covers the full 5,000,000
    // ns, or 0.005 s, of the loop.
    const double measured = clock.now() - first;
    EXPECT_GE(measured, 0.005);
    EXPECT_LT(measured, 1.0);
    EXPECT_EQ(clock.launch(), launch);
}

TEST(SteadyClock, DefaultLaunchIsTheSystemTime) {
    const Date before = SystemClock().now();
    const SteadyClock clock;
    const Date after = SystemClock().now();
    EXPECT_GE(clock.launch(), before);
    EXPECT_LE(clock.launch(), after);
    EXPECT_LT(std::abs(clock.now() - after), 1.0);
}

}  // namespace
