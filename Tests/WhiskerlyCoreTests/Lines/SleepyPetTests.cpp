/*
 * Checks the fixed set of lines a sleepy cat says when petted, how the next one is chosen without
 * repeating the last, and which lines leave it asleep. Lines are compared as templates, before any
 * name is filled in.
 */
#include "Lines/SleepyPet.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Fixes positions as well as wording, since the tests below refer to lines by index.
TEST(SleepyPet, LinesInOrderWithASingleEllipsisCharacter) {
    const auto& lines = SleepyPet::lines();
    EXPECT_EQ(lines[1], QStringLiteral("*yawn* Oh, it's you. Hi!"));
    EXPECT_EQ(lines[2], QString::fromUtf8("I was having the best dream\u2026"));
    EXPECT_EQ(lines[3], QString::fromUtf8("Stretch first\u2026 then cuddles."));
    EXPECT_EQ(lines[4], QString::fromUtf8("Zzz\u2026 huh? Oh! Hello again."));
    EXPECT_EQ(lines[7], QStringLiteral("*big stretch* Okay, I'm up. Mostly."));
    for (const auto& line : lines) EXPECT_FALSE(line.contains(QStringLiteral("...")));
}

TEST(SleepyPet, NeverRepeatsThePreviousLine) {
    int offered = 0;
    // Stands in for the random pick: it records how many lines were on offer and takes the first.
    const auto first = [&offered](int count) {
        offered = count;
        return 0;
    };
    // The previous line is removed before picking, so 7 remain and index 0 now means the second
    // line.
    EXPECT_EQ(SleepyPet::line(SleepyPet::lines()[0], first), SleepyPet::lines()[1]);
    EXPECT_EQ(offered, 7);
    EXPECT_EQ(SleepyPet::line(std::nullopt, first), SleepyPet::lines()[0]);
    EXPECT_EQ(offered, 8);
    // An unknown previous line removes nothing.
    EXPECT_EQ(SleepyPet::line(QStringLiteral("not a sleepy line"), first), SleepyPet::lines()[0]);
    EXPECT_EQ(offered, 8);
    const auto last = [](int count) { return count - 1; };
    // Index 6 of the remaining 7 is the line before the removed last one.
    EXPECT_EQ(SleepyPet::line(SleepyPet::lines()[7], last), SleepyPet::lines()[6]);
    // Uses the real random pick, with each of the eight lines as the previous one several times.
    for (int i = 0; i < 50; ++i) {
        const QString previous = SleepyPet::lines()[std::size_t(i % 8)];
        EXPECT_NE(SleepyPet::line(previous), previous);
    }
}

TEST(SleepyPet, StaysAsleepComparesTheTemplate) {
    int dozy = 0;
    for (const auto& line : SleepyPet::lines()) dozy += SleepyPet::staysAsleep(line);
    // Each true adds 1, so exactly two of the lines keep the cat asleep.
    EXPECT_EQ(dozy, 2);
    // The placeholder is part of the match. The filled form fails below, so callers have to ask
    // before they fill the line.
    EXPECT_TRUE(SleepyPet::staysAsleep(QStringLiteral("Five more minutes{, pal}, I'm dreaming.")));
    EXPECT_TRUE(SleepyPet::staysAsleep(QStringLiteral("Just resting my eyes, I promise.")));
    EXPECT_FALSE(SleepyPet::staysAsleep(QStringLiteral("Five more minutes, buddy, I'm dreaming.")));
}

}  // namespace
