/*
 * Checks how the name used to address someone is taken from a full name: leading titles are
 * skipped and the next word is returned as written.
 */
#include "Lines/PersonName.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(PersonName, GivenNameSkipsTitles) {
    struct Case {
        const char* rule;
        const char* fullName;
        const char* expected;
    };
    // Titles match as whole words, so "Drew" is not mistaken for "Dr". When nothing but titles is
    // left, the first word is returned, which means the result is empty only for blank input.
    const Case cases[] = {
        {"first word", "Ada Lovelace", "Ada"},
        {"title with a dot", "Dr. Grace Hopper", "Grace"},
        {"title without a dot, any case", "PROF alan turing", "alan"},
        {"several titles", "Mrs Dr Mary", "Mary"},
        {"every title counted", "Mx Sam", "Sam"},
        {"only titles: the first word", "Dr.", "Dr."},
        {"a title inside a word is a name", "Drew Barry", "Drew"},
        {"extra white space", "  \tLinus   Torvalds ", "Linus"},
        {"blank", "   ", ""},
        {"empty", "", ""},
        {"not Latin", "Jürgen Groß", "Jürgen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(PersonName::givenName(QString::fromUtf8(c.fullName)), QString::fromUtf8(c.expected));
    }
}

}  // namespace
