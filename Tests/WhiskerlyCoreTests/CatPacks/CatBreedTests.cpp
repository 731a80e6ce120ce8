/*
 * Tests the breed labels and titles shown for looks, and the scale and height used for previews.
 */
#include "CatPacks/CatBreed.h"
#include "CatPacks/CatPreviewScale.h"
#include "CatPacks/CatSelection.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(CatBreed, EveryPreferredLookHasALabelAndOnlyThreeHaveGivenNames) {
    int named = 0;
    for (const char* id : CatSelection::preferredOrder) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(CatBreed::label(QLatin1String(id)).has_value());
        // A look without a given name gets its display name back unchanged, so a different result
        // marks a named one.
        if (CatBreed::title(QLatin1String(id), "Name") != QStringLiteral("Name")) ++named;
    }
    EXPECT_EQ(named, 3);
    EXPECT_EQ(CatBreed::label("sable-burmese"), QStringLiteral("Burmese"));
    EXPECT_EQ(CatBreed::label("unknown"), std::nullopt);
}

TEST(CatBreed, TitlesAddTheGivenNameInParentheses) {
    EXPECT_EQ(CatBreed::title("calico", "Calico"), QStringLiteral("Calico"));
    const QString title = CatBreed::title("black-heart", "Black heart");
    EXPECT_TRUE(title.startsWith(QStringLiteral("Black heart (")));
    EXPECT_TRUE(title.endsWith(QLatin1Char(')')));
    // Being longer than the same text with empty parentheses proves that there is a name inside
    // them.
    EXPECT_GT(title.size(), QStringLiteral("Black heart ()").size());
}

TEST(CatPreviewScale, ScalesTheDesktopSizeIntoTheBox) {
    // The expected scale equals 140 / 320, which binary floating point holds exactly.
    EXPECT_DOUBLE_EQ(CatPreviewScale::scale(140), 0.4375);
    EXPECT_DOUBLE_EQ(CatPreviewScale::areaHeight, 152);
}

}  // namespace
