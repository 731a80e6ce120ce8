/*
 * Checks the display order CatSelection gives to catalog entries, and how it turns a stored id
 * into one that exists, falling back to the first entry in that order.
 */
#include "CatPacks/CatSelection.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

std::vector<QString> ids(const std::vector<CatCatalogEntry>& entries) {
    std::vector<QString> result;
    for (const auto& e : entries) result.push_back(e.id);
    return result;
}

TEST(CatSelection, ListedIdsFirstThenDisplayNameWithoutCaseThenId) {
    // By name alone, apple would lead. orange-tabby and toyger come before it because their ids
    // are on the built-in list.
    const std::vector<CatCatalogEntry> entries{
        {"zed-look", "Zed"}, {"toyger", "Toyger"}, {"apple-look", "apple"}, {"orange-tabby", "Orange"},
    };
    EXPECT_EQ(ids(CatSelection::sorted(entries)), (std::vector<QString>{"orange-tabby", "toyger", "apple-look", "zed-look"}));
}

TEST(CatSelection, EqualNamesFallBackToIdAndEqualIdsKeepTheirOrder) {
    // "Same" and "same" tie once case is ignored, so id a goes before b. calico leads despite its
    // name Z, as a listed id.
    const std::vector<CatCatalogEntry> entries{
        {"b", "Same"}, {"a", "same"}, {"dup", "Dup"}, {"dup", "Dup"}, {"calico", "Z"},
    };
    const auto sorted = CatSelection::sorted(entries);
    EXPECT_EQ(ids(sorted), (std::vector<QString>{"calico", "dup", "dup", "a", "b"}));
}

TEST(CatSelection, ResolveKeepsAValidStoredIdElseTakesTheFirstInDisplayOrder) {
    const std::vector<CatCatalogEntry> valid{{"white", "White"}, {"black-heart", "Black heart"}};
    EXPECT_EQ(CatSelection::resolve("white", valid), QStringLiteral("white"));
    EXPECT_EQ(CatSelection::resolve("gone", valid), QStringLiteral("black-heart"));
    // Ids match with case, so "White" counts as unknown here.
    EXPECT_EQ(CatSelection::resolve("White", valid), QStringLiteral("black-heart"));
    EXPECT_EQ(CatSelection::resolve("white", {}), std::nullopt);
}

}  // namespace
