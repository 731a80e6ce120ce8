/*
 * Checks the stored names of the tones, their display names and the sentence each adds to a
 * prompt.
 */
#include "Lines/LineTone.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(LineTone, NamesRoundTripExactly) {
    // Going through allCases means a newly added tone is covered without touching the test.
    for (auto tone : LineTones::allCases) EXPECT_EQ(lineToneFromString(toString(tone)), tone);
    // Parsing is case-sensitive: the capitalized form belongs to displayName(), not to the stored
    // name.
    EXPECT_FALSE(lineToneFromString(QStringLiteral("Calm")).has_value());
    EXPECT_EQ(displayName(LineTone::bestie), QStringLiteral("Bestie"));
}

TEST(LineTone, FriendlyInstructionNamesTheUserOnlyWhenANameIsGiven) {
    // An empty name switches to the wording with "friend", so the sentence never has a gap.
    EXPECT_EQ(instruction(LineTone::friendly, QString()),
              QStringLiteral("Warm and friendly. Now and then call the person friend; otherwise no nickname."));
    EXPECT_EQ(instruction(LineTone::friendly, QStringLiteral("Ada")),
              QStringLiteral("Warm and friendly. Now and then call the person by their first name, Ada; otherwise no "
                             "nickname."));
    // Not trimmed here: a blank name is a name.
    EXPECT_TRUE(instruction(LineTone::friendly, QStringLiteral(" ")).contains(QStringLiteral("first name,  ;")));
}

}  // namespace
