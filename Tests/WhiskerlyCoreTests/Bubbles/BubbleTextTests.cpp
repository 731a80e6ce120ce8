/*
 * Checks how a line of text is made plain for a bubble: pictures go, whitespace folds and number
 * words become digits. A removed picture can leave a full stop behind so that two sentences don't
 * run together, depending on what stands on either side of it. The second test feeds in broken and
 * very long input and checks the parts of the result that must hold.
 */
#include "Bubbles/BubbleText.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace Qt::StringLiterals;

namespace {

TEST(BubbleText, Normalises) {
    struct Case {
        const char* rule;
        QString input;
        QString expected;
    };
    // A full stop goes in where text without a closing mark stands before the picture and a word
    // follows it. Joined sequences have to go as one unit, or a joiner, a selector or half a flag
    // would stay behind in the text.
    const Case cases[] = {
        {"a picture between two sentences becomes a full stop", u"Time to stretch 🐱 you got this"_s, "Time to stretch. you got this"},
        {"a trailing picture goes", u"Nice work! 🎉"_s, "Nice work!"},
        {"no full stop after an existing mark", u"Nice work! 🎉 Keep going"_s, "Nice work! Keep going"},
        {"nothing before the picture, no full stop", u"🎉 Nice work"_s, "Nice work"},
        {"a mark after the picture stays with its space", u"Stretch 🙆‍♀️, then sip"_s, "Stretch , then sip"},
        {"the unjoined form too", u"Stretch 🙆♀️, then sip"_s, "Stretch , then sip"},
        {"whitespace runs fold, ends trim", "  Drink \n\t  some   water \t", "Drink some water"},
        {"a picture then a line break still separates sentences", u"Stand up🧍\n\nthen stretch"_s, "Stand up. then stretch"},
        {"a keycap goes whole", u"Press 1️⃣ now"_s, "Press. now"},
        {"plain digits, #, *, ©, ®, ™ and arrows stay", u"1 # * © ® ™ ↔ ✓ done"_s, u"1 # * © ® ™ ↔ ✓ done"_s},
        {"the heavy check mark goes", u"Done ✔ next"_s, "Done. next"},
        {"a sun goes", u"Sunny ☀ day"_s, "Sunny. day"},
        {"a flag goes whole", u"Hello 🇫🇷 there"_s, "Hello. there"},
        {"a skin tone sequence goes whole", u"Wave 👋🏽 hi"_s, "Wave. hi"},
        {"a joined family goes whole", u"All 👨‍👩‍👧 here"_s, "All. here"},
        {"a letter asking for emoji style goes with its selector", u"a\uFE0F b"_s, "b"},
        {"accented letters stay and are never number words", u"café one more"_s, u"café 1 more"_s},
        {"number words become digits", "You did three stretches", "You did 3 stretches"},
        {"only pictures and whitespace give nothing", u" 🎉 \n 🐱🐱 "_s, ""},
        {"the empty line", "", ""},
        {"the letter after an inserted full stop keeps its case", u"ok 🐱 Great"_s, "ok. Great"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(BubbleText::plain(c.input), c.expected);
    }
}

TEST(BubbleText, OddInputStillGivesAString) {
    // The letters between the two surrogate halves keep them apart; side by side they would form
    // one valid picture.
    const QString lone = QString(QChar(0xD83D)) + QStringLiteral(" hi ") + QString(QChar(0xDE00)) + QStringLiteral("x");
    const QString out = BubbleText::plain(lone);
    EXPECT_TRUE(out.contains(QStringLiteral("hi")));
    EXPECT_TRUE(out.endsWith(QStringLiteral("x")));

    QString flood;
    while (flood.size() < 100000) flood += u"🎉 🐱x"_s;
    const QString plain = BubbleText::plain(flood);
    EXPECT_FALSE(plain.isEmpty());
    // This is the first UTF-16 half of the party picture, so finding it would mean a picture was
    // left whole or cut in two.
    EXPECT_FALSE(plain.contains(QChar(0xD83C)));
    EXPECT_TRUE(plain.startsWith(QStringLiteral("x. x. x")));
}

}  // namespace
