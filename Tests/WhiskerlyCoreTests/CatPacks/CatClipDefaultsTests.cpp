/*
 * Checks the default playback values looked up by clip name.
 */
#include "CatPacks/CatClipDefaults.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(CatClipDefaults, LooksUpExactNamesOnly) {
    EXPECT_EQ(CatClipDefaults::defaults("walk_left"), (CatClipDefaults::Defaults{24, true}));
    EXPECT_EQ(CatClipDefaults::defaults("sleep"), (CatClipDefaults::Defaults{8, true}));
    EXPECT_EQ(CatClipDefaults::defaults("sit"), (CatClipDefaults::Defaults{12, false}));
    // A name without defaults gives nullopt, not a general fallback. The match is on case too, so
    // "Walk" finds nothing.
    EXPECT_EQ(CatClipDefaults::defaults("hidden"), std::nullopt);
    EXPECT_EQ(CatClipDefaults::defaults("Walk"), std::nullopt);
    EXPECT_EQ(CatClipDefaults::defaults(""), std::nullopt);
}

}  // namespace
