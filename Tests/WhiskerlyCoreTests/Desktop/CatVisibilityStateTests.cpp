/*
 * Drives the three hide flags of a CatVisibilityState through sequences of setter calls and checks
 * what each call answers. A setter stores its flag first, then reports only a change in the
 * combined result: false when the cat has just become hidden, true when it has just become shown,
 * nullopt when the combined result stays the same. The cat counts as hidden while at least one
 * flag is set, so the order of calls decides which one gets an answer.
 */
#include "Desktop/CatVisibilityState.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(CatVisibilityState, AnswersOnlyWhenTheCatShowsOrHides) {
    CatVisibilityState state;
    EXPECT_FALSE(state.isHidden());
    EXPECT_EQ(state.setUserHidden(true), false);  // now hidden
    EXPECT_EQ(state.setUserHidden(true), std::nullopt);
    EXPECT_EQ(state.setFullscreenSuppressed(true), std::nullopt);  // only recorded
    EXPECT_TRUE(state.fullscreenSuppressed);
    EXPECT_EQ(state.setUserHidden(false), std::nullopt);  // still hidden by full screen
    EXPECT_EQ(state.setFullscreenSuppressed(false), true);  // now shown
    EXPECT_EQ(state, CatVisibilityState{});
}

TEST(CatVisibilityState, EachFlagHidesOnItsOwn) {
    struct Case {
        const char* rule;
        // Pointers to members let one loop body run the same steps on each setter and the flag it
        // writes.
        std::optional<bool> (CatVisibilityState::*set)(bool);
        bool CatVisibilityState::*flag;
    };
    const Case cases[] = {
        {"user", &CatVisibilityState::setUserHidden, &CatVisibilityState::userHidden},
        {"full screen", &CatVisibilityState::setFullscreenSuppressed, &CatVisibilityState::fullscreenSuppressed},
        {"safe mode", &CatVisibilityState::setSafeModeHidden, &CatVisibilityState::safeModeHidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        CatVisibilityState state;
        // Clearing a flag that is already clear changes nothing, so a fresh state gives no answer.
        EXPECT_EQ((state.*c.set)(false), std::nullopt);
        EXPECT_EQ((state.*c.set)(true), false);
        EXPECT_TRUE(state.*c.flag);
        EXPECT_TRUE(state.isHidden());
        EXPECT_EQ((state.*c.set)(false), true);
        EXPECT_FALSE(state.isHidden());
    }
}

TEST(CatVisibilityState, SafeModeKeepsTheCatHiddenWhenTheUserShowsIt) {
    CatVisibilityState state;
    EXPECT_EQ(state.setSafeModeHidden(true), false);
    EXPECT_EQ(state.setUserHidden(true), std::nullopt);
    EXPECT_EQ(state.setSafeModeHidden(false), std::nullopt);  // the user still hides it
    EXPECT_EQ(state.setUserHidden(false), true);
}

}  // namespace
