/*
 * Checks the rules for how a cat responds to the text caret: whether it hops or walks away, how
 * much room it keeps clear, how far one hop goes and how it leaves the Dock. The functions are
 * static and keep no state, and their distances scale with the cat's width.
 */
#include "Desktop/CaretApproach.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

using Reaction = CaretApproach::Reaction;
using DockExit = CaretApproach::DockExit;

TEST(CaretApproach, ReactionDependsOnTheGapAndTheNap) {
    const ScreenRect cat{100, 0, 200, 100};  // 100 wide
    struct Case {
        const char* rule;
        ScreenRect caret;
        bool napping;
        std::optional<Reaction> expected;
    };
    // The gap is measured from the cat's right edge at 200: a caret at 300 is 100 away, exactly
    // one width, and still counts, while 300.5 does not. Far above, the gap is 300 - 100 = 200.
    const Case cases[] = {
        {"the caret on an awake cat: hop", {150, 50, 151, 66}, false, Reaction::hop},
        {"the caret on a napping cat: walk", {150, 50, 151, 66}, true, Reaction::walk},
        {"touching the cat's edge counts as on it", {200, 50, 201, 66}, false, Reaction::hop},
        {"half a width away: walk", {250, 50, 251, 66}, false, Reaction::walk},
        {"exactly one width away: walk", {300, 50, 301, 66}, false, Reaction::walk},
        {"more than one width away: nothing", {300.5, 50, 301, 66}, false, std::nullopt},
        {"far above: nothing", {150, 300, 151, 316}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CaretApproach::reaction(c.caret, cat, c.napping), c.expected);
    }
    // A cat rectangle with its corners swapped gets no reaction, even though the caret lies
    // between its edges.
    EXPECT_EQ(CaretApproach::reaction({150, 50, 151, 66}, ScreenRect{200, 100, 100, 0}, false), std::nullopt);
}

TEST(CaretApproach, KeepClearGrowsTheSpotByThreeQuartersOfTheCat) {
    // Three quarters of 100 is 75, added on each side: 10 - 75 = -65 and 30 + 75 = 105.
    EXPECT_EQ(CaretApproach::keepClear({10, 20, 30, 40}, 100), (ScreenRect{-65, -55, 105, 115}));
}

TEST(CaretApproach, HopTargetAndDockExitReach) {
    struct HopCase {
        const char* rule;
        double from, to, expected;
    };
    const HopCase hops[] = {
        {"far right: two widths along", 100, 400, 200},
        {"far left: two widths along", 400, 100, 300},
        {"within two widths: the point itself", 100, 180, 180},
        {"exactly two widths: the point itself", 100, 200, 200},
    };
    for (const auto& c : hops) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CaretApproach::hopTarget(c.from, c.to, 50), c.expected);
    }
    // The limit is two and a half widths, 125 here, in either direction: 225 is exactly that far
    // and still allows the hop, while 230 and -30 are both 130 away.
    EXPECT_EQ(CaretApproach::dockExit(100, 220, 50), DockExit::hopDown);
    EXPECT_EQ(CaretApproach::dockExit(100, 225, 50), DockExit::hopDown);
    EXPECT_EQ(CaretApproach::dockExit(100, 230, 50), DockExit::walkToEnd);
    EXPECT_EQ(CaretApproach::dockExit(100, -30, 50), DockExit::walkToEnd);
}

}  // namespace
