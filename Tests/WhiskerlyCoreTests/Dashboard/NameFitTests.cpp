/*
 * Checks how a cat's name is fitted into a narrow column: the longest word is picked, and the font
 * shrinks if that word's width is more than the column's, down to a minimum size.
 */
#include "Dashboard/NameFit.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(NameFit, LongestWordSplitsAtSpacesOnly) {
    struct Case {
        const char* rule;
        const char* text;
        const char* longest;
    };
    // A later word has to be strictly longer to win, which is why Tom beats Kit. The accented word
    // must come back with its combining mark intact.
    const Case cases[] = {
        {"the second word is longer", "Sir Whiskerton", "Whiskerton"},
        {"of equal words the first wins", "Tom Kit", "Tom"},
        {"runs of spaces are no words", "  Mo   Bean  ", "Bean"},
        {"a tab stays inside its word", "Ab\tcd e", "Ab\tcd"},
        {"empty text", "", ""},
        {"spaces only", "   ", ""},
        {"an accented letter counts once", "Zo\u0065\u0301e Abcd", "Zo\u0065\u0301e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(NameFit::longestWord(QString::fromUtf8(c.text)), QString::fromUtf8(c.longest));
    }
}

TEST(NameFit, PointSizeShrinksOnlyAWordWiderThanTheColumn) {
    struct Case {
        const char* rule;
        double width;
        double size;
    };
    // The sidebar's numbers: 18 points, an 86-point column, 12 at the least.
    const Case cases[] = {
        {"129 points wide: 1548 / 129", 129, 12},
        {"100 points wide", 100, 15.48},
        {"exactly the column", 86, 18},
        {"narrower than the column", 40, 18},
        {"twice the column would be 9: raised to the minimum", 172, 12},
        {"no width", 0, 18},
        {"a negative width", -5, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_NEAR(NameFit::pointSize(18, c.width, 86, 12), c.size, 1e-9);
    }
}

}  // namespace
