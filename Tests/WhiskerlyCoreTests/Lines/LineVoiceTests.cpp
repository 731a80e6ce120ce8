/*
 * Checks how LineVoice turns a template into spoken text by replacing the greeting "{hey}" and the
 * tail "{, pal}" according to tone and first name. Random choices come from a function passed in,
 * which the tests replace with scripted draws. That makes both the wording and the number and
 * order of draws part of the contract. Inserted names and verbatim spans are never searched for
 * placeholders again.
 */
#include "Lines/LineVoice.h"

#include <gtest/gtest.h>

#include <vector>

using namespace whiskerly;

namespace {

// Hands out the given draws in order and counts them; runs out loudly.
struct Draws {
    std::vector<double> values;
    int taken = 0;
    // The returned function points back at this object, so the object must stay alive and in place
    // while the voice uses it.
    LineVoice::Random random() {
        return [this] {
            EXPECT_LT(std::size_t(taken), values.size()) << "more draws than expected";
            // The check above does not stop the test, so an extra draw yields 0.0 instead of
            // reading past the end.
            return std::size_t(taken) < values.size() ? values[std::size_t(taken++)] : 0.0;
        };
    }
};

TEST(LineVoice, VoicesTheExampleLines) {
    struct Case {
        const char* rule;
        LineTone tone;
        const char* firstName;
        std::vector<double> draws;
        const char* line;
        const char* expected;
    };
    // Draws map to words by equal shares. For buddy, 0.49 gives "bud" and 0.5 gives "buddy". For a
    // bestie tail the range splits in thirds: 0.33 gives "bestie", 0.34 "sweetie" and 0.999
    // "cutie". Friendly uses the name on a low draw; on a high one the greeting falls back to
    // "there" and the tail disappears, as in "One, Ada. Two." for 0.1 and 0.9. Calm has nothing to
    // choose, so its cases list no draws. Misspelt placeholders stay in the text as they are.
    const Case cases[] = {
        {"calm drops the tail",
         LineTone::calm,
         "",
         {},
         "Good time for a little stand-up{, pal}.",
         "Good time for a little stand-up."},
        {"buddy 0.7 says buddy",
         LineTone::buddy,
         "",
         {0.7},
         "Good time for a little stand-up{, pal}.",
         "Good time for a little stand-up, buddy."},
        {"buddy 0.2 says bud", LineTone::buddy, "", {0.2}, "Up you go{, pal}.", "Up you go, bud."},
        {"friendly 0.2 names friend",
         LineTone::friendly,
         "",
         {0.2},
         "{hey}, thanks for that one. I'll be here.",
         "Hey friend, thanks for that one. I'll be here."},
        {"friendly 0.5 says there",
         LineTone::friendly,
         "",
         {0.5},
         "{hey}, thanks for that one. I'll be here.",
         "Hey there, thanks for that one. I'll be here."},
        {"friendly uses the trimmed name", LineTone::friendly, "  Ada \n", {0.1}, "Hi{, pal}!", "Hi, Ada!"},
        {"calm greets without a draw", LineTone::calm, "Ada", {}, "{hey}!", "Hi there!"},
        {"buddy greetings", LineTone::buddy, "", {0.49, 0.5}, "{hey}. {hey}.", "Hey bud. Hey buddy."},
        {"bestie greetings", LineTone::bestie, "", {0.0, 0.99}, "{hey}. {hey}.", "Hey bestie. Hi cutie."},
        {"bestie 0.33 is bestie", LineTone::bestie, "", {0.33}, "Yay{, pal}!", "Yay, bestie!"},
        {"bestie 0.34 is sweetie", LineTone::bestie, "", {0.34}, "Yay{, pal}!", "Yay, sweetie!"},
        {"bestie 0.999 is cutie", LineTone::bestie, "", {0.999}, "Yay{, pal}!", "Yay, cutie!"},
        {"two friendly tails draw twice",
         LineTone::friendly,
         "Ada",
         {0.1, 0.9},
         "One{, pal}. Two{, pal}.",
         "One, Ada. Two."},
        {"placeholders are exact text", LineTone::buddy, "", {}, "{Hey} {,pal} {, Pal}", "{Hey} {,pal} {, Pal}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // A fresh script for each case, so the count of draws starts at zero.
        Draws draws{c.draws};
        const LineVoice voice(c.tone, QString::fromUtf8(c.firstName));
        EXPECT_EQ(voice.apply(QString::fromUtf8(c.line), draws.random()), QString::fromUtf8(c.expected));
        // Catches a voice that draws too seldom, which the bounds check in Draws cannot see.
        EXPECT_EQ(draws.taken, int(c.draws.size()));
    }
}

TEST(LineVoice, DrawsEveryGreetingBeforeAnyTail) {
    // The tail comes first in the line but is drawn last.
    Draws draws{{0.9, 0.1}};
    // The first draw, 0.9, goes to the greeting and gives "buddy"; the second, 0.1, goes to the
    // tail and gives "bud". Replacing strictly from left to right would swap the two words.
    EXPECT_EQ(LineVoice(LineTone::buddy, QString()).apply(QStringLiteral("Yo{, pal}. {hey}."), draws.random()),
              QStringLiteral("Yo, bud. Hey buddy."));
    EXPECT_EQ(draws.taken, 2);
}

TEST(LineVoice, LineWithoutPlaceholdersIsUnchangedAndDrawsNothing) {
    // One empty script serves all tones, so a draw by any of them fails the test.
    Draws draws{{}};
    for (auto tone : LineTones::allCases)
        EXPECT_EQ(LineVoice(tone, QStringLiteral("Ada")).apply(QStringLiteral("Hey, what's up?"), draws.random()),
                  QStringLiteral("Hey, what's up?"));
    EXPECT_EQ(draws.taken, 0);
}

TEST(LineVoice, NamesWithPlaceholdersAreInsertedVerbatim) {
    LineVoice voice(LineTone::friendly, QStringLiteral("{hey}{, pal}"));
    // Forces the name in greeting and tail, so the result is fixed even though no random source is
    // passed below.
    voice.alwaysName = true;
    EXPECT_EQ(voice.apply(QStringLiteral("{hey}, hi{, pal}.")), QStringLiteral("Hey {hey}{, pal}, hi, {hey}{, pal}."));

    // Two low draws choose the name both times, and the count of 2 shows that the placeholder
    // inside the name did not cause a third.
    Draws draws{{0.0, 0.0}};
    const LineVoice plain(LineTone::friendly, QStringLiteral("{, pal}"));
    EXPECT_EQ(plain.apply(QStringLiteral("{hey} and{, pal}"), draws.random()),
              QStringLiteral("Hey {, pal} and, {, pal}"));
    EXPECT_EQ(draws.taken, 2);
}

TEST(LineVoice, VerbatimSpansAreNotSearched) {
    Draws draws{{0.0}};
    const LineVoice voice(LineTone::buddy, QString());
    // The flag marks a span as verbatim. The middle span keeps its "{, pal}" untouched, while the
    // same text in the last span becomes ", bud" and uses the single draw.
    EXPECT_EQ(
        voice.apply(
            {{QStringLiteral("Hi "), false}, {QStringLiteral("{, pal}"), true}, {QStringLiteral("{, pal}."), false}},
            draws.random()),
        QStringLiteral("Hi {, pal}, bud."));
    EXPECT_EQ(draws.taken, 1);
}

// The sample uses the real random source, so friendly is predictable only because it always uses
// the name.
TEST(LineVoice, ToneSampleAlwaysNamesForFriendly) {
    EXPECT_EQ(sample(LineTone::calm, QStringLiteral("Ada")), QStringLiteral("Hi there, what's up? I'm right here."));
    EXPECT_EQ(sample(LineTone::friendly, QStringLiteral(" Ada ")),
              QStringLiteral("Hey Ada, what's up? I'm right here."));
    EXPECT_EQ(sample(LineTone::friendly, QString()), QStringLiteral("Hey friend, what's up? I'm right here."));
    // Either greeting is right, as the draw is not under the test's control; the same holds for
    // bestie below.
    const QString buddy = sample(LineTone::buddy, QString());
    EXPECT_TRUE(buddy == QStringLiteral("Hey bud, what's up? I'm right here.") ||
                buddy == QStringLiteral("Hey buddy, what's up? I'm right here."))
        << buddy.toStdString();
    const QString bestie = sample(LineTone::bestie, QString());
    EXPECT_TRUE(bestie == QStringLiteral("Hey bestie, what's up? I'm right here.") ||
                bestie == QStringLiteral("Hi cutie, what's up? I'm right here."))
        << bestie.toStdString();
}

}  // namespace
