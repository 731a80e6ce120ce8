/*
 * Tests the keyframes and the travel that make a cat appear or disappear. Pop and jump are checked
 * in both directions for shared rules, then a few exact durations and distances are pinned.
 */
#include "CatPacks/AppearMotion.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(AppearMotion, KeyframesStartAtZeroRunInOrderAndEndWhole) {
    for (auto style : {AppearStyle::pop, AppearStyle::jump}) {
        for (bool appearing : {true, false}) {
            SCOPED_TRACE((toString(style) + (appearing ? QStringLiteral(" in") : QStringLiteral(" out"))).toStdString());
            const auto steps = AppearMotion::steps(style, appearing);
            // Stops here if there are too few steps, since front() and back() below need a filled
            // list.
            ASSERT_GE(steps.size(), 3u);
            EXPECT_EQ(steps.front().time, 0);
            for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i].time, steps[i - 1].time);
            // An entrance ends at the cat's own size on the ground; an exit starts there.
            const auto& whole = appearing ? steps.back() : steps.front();
            // The step's own time is put into the expected value, so only the size and height are
            // compared.
            EXPECT_EQ(whole, (AppearMotion::Step{whole.time, 1, 1, 0}));
        }
    }
    EXPECT_TRUE(AppearMotion::steps(AppearStyle::puff, true).empty());
    EXPECT_EQ(AppearMotion::steps(AppearStyle::pop, true).back().time, 0.38);
    EXPECT_EQ(AppearMotion::steps(AppearStyle::jump, false).back().time, 0.4);
}

TEST(AppearMotion, OnlyAJumpTravels) {
    EXPECT_EQ(AppearMotion::travel(AppearStyle::jump, true), (AppearMotion::Travel{0.9, 0, 0.34}));
    EXPECT_EQ(AppearMotion::travel(AppearStyle::jump, false), (AppearMotion::Travel{0.7, 0.12, 0.28}));
    // Styles that stay in place give nullopt, not a travel of zero.
    EXPECT_EQ(AppearMotion::travel(AppearStyle::pop, true), std::nullopt);
    EXPECT_EQ(AppearMotion::travel(AppearStyle::puff, false), std::nullopt);
}

}  // namespace
