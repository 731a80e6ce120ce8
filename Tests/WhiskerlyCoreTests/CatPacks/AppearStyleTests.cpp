/*
 * Checks that style names read back to the same style, that case matters, and that the display
 * name is capitalised.
 */
#include "CatPacks/AppearStyle.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(AppearStyle, NamesAreLowerCaseOnly) {
    for (auto style : AppearStyles::allCases) EXPECT_EQ(appearStyleFromString(toString(style)), style);
    EXPECT_FALSE(appearStyleFromString(QStringLiteral("Jump")).has_value());
    EXPECT_EQ(displayName(AppearStyle::jump), QStringLiteral("Jump"));
}

}  // namespace
