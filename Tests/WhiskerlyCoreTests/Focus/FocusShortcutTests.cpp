/*
 * Checks which installed shortcut is chosen from a list of names. The current name is looked for
 * first, then the older ones, and for each name the exact form is preferred over a copy that ends
 * in a blank and a number. Without a match there is no name.
 */
#include "Focus/FocusShortcut.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(FocusShortcut, PicksTheBaseOrTheFirstNumberedCopy) {
    struct Case {
        const char* rule;
        std::vector<QString> installed;
        std::optional<QString> expected;
    };
    const QString mewtide = QStringLiteral("Mewtide Focus");
    // A copy needs exactly one blank and then a whole signed 64-bit number, with nothing after it.
    // The number only decides whether the name qualifies; among copies the lowest text wins. So
    // "10" comes before "2", and "-1" before "007" because the minus sign sorts ahead of the
    // digits. A number that is too large disqualifies the name, and the search goes on to the
    // older names.
    const Case cases[] = {
        {"the exact base wins over its copies", {QStringLiteral("Mewtide Focus 2"), mewtide}, mewtide},
        {"copies sort as text: 10 before 2, and a current copy beats an older exact name",
         {QStringLiteral("Mewtide Focus 2"), QStringLiteral("Mewtide Focus 10"), QStringLiteral("Nuzzlet Focus")},
         QStringLiteral("Mewtide Focus 10")},
        {"an older copy beats an even older exact name",
         {QStringLiteral("Snoodle Focus"), QStringLiteral("Nuzzlet Focus 3")}, QStringLiteral("Nuzzlet Focus 3")},
        {"the oldest name alone", {QStringLiteral("Snoodle Focus")}, QStringLiteral("Snoodle Focus")},
        {"a bare blank, a word and another case are no copies",
         {QStringLiteral("Mewtide Focus "), QStringLiteral("Mewtide Focus x"), QStringLiteral("mewtide focus")},
         std::nullopt},
        {"nothing installed", {}, std::nullopt},
        {"a sign and leading zeros are numbers",
         {QStringLiteral("Mewtide Focus 007"), QStringLiteral("Mewtide Focus -1")}, QStringLiteral("Mewtide Focus -1")},
        {"a plus sign is a number", {QStringLiteral("Mewtide Focus +2")}, QStringLiteral("Mewtide Focus +2")},
        {"two blanks are not one blank", {QStringLiteral("Mewtide Focus  2")}, std::nullopt},
        {"a trailing blank or letter spoils the number",
         {QStringLiteral("Mewtide Focus 2 "), QStringLiteral("Mewtide Focus 2b"), QStringLiteral("Mewtide Focus copy")},
         std::nullopt},
        {"a sign alone is no number", {QStringLiteral("Mewtide Focus -"), QStringLiteral("Mewtide Focus +")},
         std::nullopt},
        {"the largest 64-bit numbers fit",
         {QStringLiteral("Mewtide Focus 9223372036854775807"), QStringLiteral("Nuzzlet Focus")},
         QStringLiteral("Mewtide Focus 9223372036854775807")},
        {"the smallest 64-bit number fits", {QStringLiteral("Mewtide Focus -9223372036854775808")},
         QStringLiteral("Mewtide Focus -9223372036854775808")},
        {"one past 64 bits does not fit",
         {QStringLiteral("Mewtide Focus 9223372036854775808"), QStringLiteral("Nuzzlet Focus")},
         QStringLiteral("Nuzzlet Focus")},
        {"digits of another script are no decimal digits", {QStringLiteral("Mewtide Focus \u0662")}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(FocusShortcut::name(c.installed), c.expected);
        // Running each list backwards as well shows that the choice rests on the names and not on
        // which one comes first.
        std::vector<QString> reversed(c.installed.rbegin(), c.installed.rend());
        EXPECT_EQ(FocusShortcut::name(reversed), c.expected) << "the order of the names does not matter";
    }
}

}  // namespace
