/*
 * Checks how a sound choice maps to its stored name, display name, bundled file and system sound,
 * and how the next random meow is picked. The pick takes its random source as a function, so the
 * test can fix the roll and record the range it was asked for. Names that match no choice, and
 * choices without a file or system sound, give an empty optional.
 */
#include "Sounds/SoundChoice.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(SoundChoice, NamesFilesAndGroups) {
    for (auto choice : SoundChoiceCases::allCases) EXPECT_EQ(soundChoiceFromString(toString(choice)), choice);
    EXPECT_FALSE(soundChoiceFromString(QStringLiteral("Glass")).has_value());
    EXPECT_EQ(systemSoundName(SoundChoice::sosumi), QStringLiteral("Sosumi"));
    EXPECT_FALSE(systemSoundName(SoundChoice::poof).has_value());
    EXPECT_FALSE(systemSoundName(SoundChoice::randomMeow).has_value());
    EXPECT_EQ(displayName(SoundChoice::submarine), QStringLiteral("Submarine"));
    EXPECT_EQ(displayName(SoundChoice::meow7), QStringLiteral("Meow 7"));
    EXPECT_EQ(bundledFile(SoundChoice::littleMeow), QStringLiteral("little-meow.m4a"));
    EXPECT_FALSE(bundledFile(SoundChoice::poof).has_value());
    EXPECT_FALSE(bundledFile(SoundChoice::randomMeow).has_value());
    // The two groups split the cases in order.
    for (std::size_t i = 0; i < SoundChoiceCases::allCases.size(); ++i) {
        // The first 10 cases are the cat sounds, so adding one moves this boundary, and the one in
        // the system sound check below.
        const auto expected = i < 10 ? SoundChoiceCases::catSounds[i] : SoundChoiceCases::systemSounds[i - 10];
        EXPECT_EQ(SoundChoiceCases::allCases[i], expected) << i;
        EXPECT_EQ(systemSoundName(SoundChoiceCases::allCases[i]).has_value(), i >= 10) << i;
    }
}

TEST(SoundChoice, RandomPickNeverRepeatsThePreviousMeow) {
    std::vector<int> counts;
    const auto rollOf = [&](int value) {
        return [&counts, value](int n) {
            counts.push_back(n);
            return value;
        };
    };
    // With meow1 left out the roll is over 3, and index 1 is meow7. No previous choice, or one
    // outside the meows such as poof, leaves all 4 in.
    EXPECT_EQ(randomPick(SoundChoice::meow1, rollOf(1)), SoundChoice::meow7);
    EXPECT_EQ(randomPick(std::nullopt, rollOf(3)), SoundChoice::littleMeow);
    EXPECT_EQ(randomPick(SoundChoice::poof, rollOf(0)), SoundChoice::shortMeow);
    EXPECT_EQ(counts, (std::vector<int>{3, 4, 4}));
}

}  // namespace
