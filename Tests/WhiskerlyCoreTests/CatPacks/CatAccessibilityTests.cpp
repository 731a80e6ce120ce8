/*
 * Tests the text a screen reader gets for a cat, made of its name and a description of its state.
 */
#include "CatPacks/CatAccessibility.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(CatAccessibility, LabelNamesTheCatAndItsPose) {
    EXPECT_EQ(CatAccessibility::label(QStringLiteral("Miso"), CatState::sleep), QStringLiteral("Mewtide: Miso, sleeping"));
    // An empty name becomes "cat", but a single space counts as a name and is kept.
    EXPECT_EQ(CatAccessibility::label(QString(), CatState::idle), QStringLiteral("Mewtide: cat, resting"));
    EXPECT_EQ(CatAccessibility::label(QStringLiteral(" "), CatState::dragged), QStringLiteral("Mewtide:  , being moved"));
    EXPECT_EQ(CatAccessibility::label(QStringLiteral("Tom"), CatState::wake), QStringLiteral("Mewtide: Tom, waking up"));

    // Listed in the order of CatStates::allCases, so a new state needs its text at the same
    // position. The size check stops the loop from running past this array.
    const char* descriptions[] = {"resting",  "walking", "sitting",    "grooming", "sleeping", "waking up", "jumping",
                                  "landing",  "stretching", "drinking", "happy",   "being moved", "hidden", "sad"};
    ASSERT_EQ(CatStates::allCases.size(), std::size(descriptions));
    for (size_t i = 0; i < CatStates::allCases.size(); ++i)
        EXPECT_EQ(accessibilityDescription(CatStates::allCases[i]), QString::fromLatin1(descriptions[i]));
}

}  // namespace
