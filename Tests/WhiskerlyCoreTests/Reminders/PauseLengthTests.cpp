/*
 * Pins the wording of pause lengths and how a number of hours is brought to an offered one; labels
 * are also made for counts that clamping would change, such as 5.
 */
#include "Reminders/PauseLength.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(PauseLength, LabelsAndTitles) {
    EXPECT_EQ(PauseLength::label(1), QStringLiteral("1 hour"));
    EXPECT_EQ(PauseLength::label(8), QStringLiteral("8 hours"));
    EXPECT_EQ(PauseLength::label(0), QStringLiteral("0 hours"));
    EXPECT_EQ(PauseLength::label(5), QStringLiteral("5 hours"));
    EXPECT_EQ(PauseLength::buttonTitle(1), QStringLiteral("Pause 1 hour"));
    EXPECT_EQ(PauseLength::buttonTitle(4), QStringLiteral("Pause 4 hours"));
}

TEST(PauseLength, ClampedToTheLargestChoiceNotAbove) {
    struct Case {
        qint64 hours, expected;
    };
    // 5, 6 and 7 fall back to 4 rather than round up to 8; 0 and -3 have no choice below them and
    // get the smallest, 1.
    for (const auto& c : {Case{5, 4}, Case{6, 4}, Case{7, 4}, Case{9, 8}, Case{100, 8}, Case{8, 8}, Case{3, 3},
                          Case{2, 2}, Case{1, 1}, Case{0, 1}, Case{-3, 1}}) {
        EXPECT_EQ(PauseLength::clamped(c.hours), c.expected) << c.hours;
    }
}

}  // namespace
