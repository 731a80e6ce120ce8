/*
 * Checks that counts written as English words become digits while the rest of the text, with its
 * spacing and punctuation, stays as it was. A word is replaced when it stands alone, so letters or
 * digits attached to it prevent a match. The word "one" gets extra checks on its neighbours,
 * because it is often a pronoun and not a count.
 */
#include "Bubbles/NumberWords.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace Qt::StringLiterals;

namespace {

TEST(NumberWords, WritesCountsAsDigits) {
    struct Case {
        const char* rule;
        QString input;
        QString expected;
    };
    // "one" stays a word after "the", "no" or "little", before "of" or "you", before a punctuation
    // mark and at the end of the text; "zero" has no such limits. A hyphenated pair needs a ten
    // and a unit from one to nine: twenty-one is 20 + 1, while twenty-zero stays whole.
    const Case cases[] = {
        {"a unit", "You did three stretches", "You did 3 stretches"},
        {"a hyphenated pair in any case", "Twenty-One sips", "21 sips"},
        {"zero is always a count", "zero breaks", "0 breaks"},
        {"a ten", "ninety days", "90 days"},
        {"every word of the text", "two cups and eleven sips", "2 cups and 11 sips"},
        {"spacing and punctuation stay", "  Four!  five? ", "  4!  5? "},
        {"zero at the very end", "breaks: zero", "breaks: 0"},
        {"one as a count", "one more sip", "1 more sip"},
        {"one before a word that is no guard", "one stretch left", "1 stretch left"},
        {"one after the", "the one that", "the one that"},
        {"one before of", "one of them", "one of them"},
        {"one before a full stop", "Only one.", "Only one."},
        {"one before a comma, the next count still counts", "one, two", "one, 2"},
        {"one after no", "no one is here", "no one is here"},
        {"one as the last word", "just one", "just one"},
        {"one at the end after a space", "one ", "one "},
        {"one before you", "One you like", "One you like"},
        {"one after little", "a little one more", "a little one more"},
        {"words inside words", "someone", "someone"},
        {"a hyphenated non-number", "one-off", "one-off"},
        {"twenty-zero has no value", "twenty-zero", "twenty-zero"},
        {"thirty-twelve has no value", "thirty-twelve", "thirty-twelve"},
        {"no word for a hundred", "hundred", "hundred"},
        {"non-ASCII letters are never matched", u"café one more"_s, u"café 1 more"_s},
        {"a word glued to letters beyond ASCII", u"oneé two"_s, u"oneé 2"_s},
        {"digits glued to a word", "one2 three", "one2 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(NumberWords::digits(c.input), c.expected);
    }
}

}  // namespace
