/*
 * Checks the gate that holds back the ready steps of a launch until each part has been marked or
 * the wait is given up. Both mark and giveUp return true only for the call that makes the gate
 * ready, so a caller can run those steps on a true result and run them once. After that the state
 * no longer changes. Two limits used during launch are checked as well.
 */
#include "App/LaunchReadiness.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

using Part = LaunchReadiness::Part;

TEST(LaunchReadiness, StartsWaitingForEveryPart) {
    const LaunchReadiness readiness;
    EXPECT_FALSE(readiness.isReady());
    EXPECT_EQ(readiness.waiting(), (std::set<Part>{Part::bubbleArt, Part::chosenCat}));
}

TEST(LaunchReadiness, OnlyTheMarkThatCompletesTheSetMakesItReady) {
    // Both orders are tried, so that neither part is special: whichever comes second completes the
    // set.
    for (const auto order : {std::array{Part::bubbleArt, Part::chosenCat}, std::array{Part::chosenCat, Part::bubbleArt}}) {
        LaunchReadiness readiness;
        EXPECT_FALSE(readiness.mark(order[0]));
        EXPECT_FALSE(readiness.isReady());
        EXPECT_EQ(readiness.waiting(), std::set<Part>{order[1]});

        EXPECT_FALSE(readiness.mark(order[0])) << "a second mark of the same part";
        EXPECT_FALSE(readiness.isReady());
        EXPECT_EQ(readiness.waiting(), std::set<Part>{order[1]});

        EXPECT_TRUE(readiness.mark(order[1]));
        EXPECT_TRUE(readiness.isReady());
        EXPECT_TRUE(readiness.waiting().empty());
        EXPECT_FALSE(readiness.mark(order[1])) << "ready once only";
        EXPECT_FALSE(readiness.giveUp());
        EXPECT_TRUE(readiness.isReady());
    }
}

TEST(LaunchReadiness, GivingUpIsFinalAndLaterMarksChangeNothing) {
    LaunchReadiness readiness;
    readiness.mark(Part::bubbleArt);
    EXPECT_TRUE(readiness.giveUp());
    EXPECT_TRUE(readiness.isReady());
    // A copy of the finished state, to show that the late mark leaves no trace, not even in the
    // set of parts still waited for.
    const LaunchReadiness after = readiness;
    EXPECT_FALSE(readiness.mark(Part::chosenCat)) << "a late mark must not run the ready steps again";
    EXPECT_EQ(readiness, after);
    EXPECT_FALSE(readiness.giveUp());
}

TEST(LaunchReadiness, SplashAndFirstDrawThresholds) {
    // The splash limit includes 1.0 itself. The first draw may be restarted after 0 or 1 earlier
    // restarts and not after 2.
    EXPECT_FALSE(LaunchReadiness::showsSplash(0.999));
    EXPECT_TRUE(LaunchReadiness::showsSplash(1.0));
    EXPECT_TRUE(LaunchReadiness::restartsFirstDraw(0));
    EXPECT_TRUE(LaunchReadiness::restartsFirstDraw(1));
    EXPECT_FALSE(LaunchReadiness::restartsFirstDraw(2));
}

}  // namespace
