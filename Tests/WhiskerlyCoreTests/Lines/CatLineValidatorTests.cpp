/*
 * Exercises the filter that decides whether a generated line may be shown. Most rules are tested
 * in pairs, one line just inside the rule and one just outside, so a rule that grows too strict
 * fails as surely as one that grows too lax. The kind of line matters: a wrap-up may be longer
 * than a reminder and must also mention the break counts its context carries. Sentence counting
 * and quote normalization are tested apart from the verdict.
 */
#include "Lines/CatLineValidator.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// With no counts given, a wrap-up is judged by the general rules alone, which lets the length
// cases use strings without any numbers.
CatLineContext validatorContext(std::optional<WrapUpCounts> counts = std::nullopt) {
    return CatLineContext::make(QString(), TimeOfDay::morning, 0, false, 0, counts, std::nullopt, LineTone::calm,
                                QString());
}

QString repeated(QChar c, int n) { return QString(n, c); }

// Only a yes or no comes back, never the rule that failed, so a rejected line should break a
// single rule. Otherwise the case could keep passing after its own rule stopped working.
TEST(CatLineValidator, EachRuleBesideAPassingNeighbour) {
    const auto stand = CatLineKind::reminder(ReminderKind::stand);
    const auto wrapUp = CatLineKind::wrapUp();
    struct Case {
        const char* rule;
        QString line;
        CatLineKind kind;
        bool accepted;
    };
    // Length is counted in graphemes after spaces and tabs are trimmed. The accepted mixed line
    // has 40 letters plus 40 pairs of "e" and a combining accent: 80 graphemes but 120 code units.
    // A newline is not trimmed away, so "Up you go.\n" fails although it is short. Words are
    // matched whole and in any case: "DOCTOR" is caught, while "painting" and "Said" pass despite
    // containing "pain" and "ai". Likewise "www" counts only at the start of a word, so "awww."
    // passes.
    const Case cases[] = {
        {"empty", QString(), stand, false},
        {"only spaces and tabs", QStringLiteral(" \t "), stand, false},
        {"80 characters", repeated(QLatin1Char('a'), 79) + QLatin1Char('.'), stand, true},
        {"81 characters", repeated(QLatin1Char('a'), 80) + QLatin1Char('.'), stand, false},
        {"80 characters after trimming spaces and tabs",
         QStringLiteral(" \t") + repeated(QLatin1Char('a'), 79) + QStringLiteral(".\t "), stand, true},
        {"graphemes, not code units", repeated(QLatin1Char('a'), 40) + QString::fromUtf8("e\u0301").repeated(40), stand,
         true},
        {"120 for a wrap-up", repeated(QLatin1Char('a'), 119) + QLatin1Char('.'), wrapUp, true},
        {"121 for a wrap-up", repeated(QLatin1Char('a'), 120) + QLatin1Char('.'), wrapUp, false},
        {"trailing newline", QStringLiteral("Up you go.\n"), stand, false},
        {"line separator", QString::fromUtf8("Up\u2028you go."), stand, false},
        {"next line", QString::fromUtf8("Up\u0085you go."), stand, false},
        {"three sentences", QStringLiteral("Stretch time. Up you go. Now!"), stand, false},
        {"two sentences", QStringLiteral("Hi there! Ready for a sip?"), stand, true},
        {"a point before a digit", QStringLiteral("Version 2.5 is out."), stand, true},
        {"http", QStringLiteral("See HTTP land."), stand, false},
        {"www at a word start", QStringLiteral("Go to www.cats."), stand, false},
        {"awww is a word", QStringLiteral("awww."), stand, true},
        {".com", QStringLiteral("cats.com is nice"), stand, false},
        {"heart emoji", QString::fromUtf8("Love you \u2764\ufe0f"), stand, false},
        {"cat face", QString::fromUtf8("Hi \U0001F431"), stand, false},
        {"star with VS16", QString::fromUtf8("Star \u2b50"), stand, false},
        {"text star with VS16", QString::fromUtf8("Star \u2606\ufe0f"), stand, false},
        {"plain star", QString::fromUtf8("Star \u2606"), stand, true},
        {"curly double quote", QString::fromUtf8("\u201cHi\u201d"), stand, false},
        {"straight double quote", QStringLiteral("Say \"hi\""), stand, false},
        {"apostrophe", QStringLiteral("Let's go."), stand, true},
        {"double hyphen", QStringLiteral("Up--now."), stand, false},
        {"em dash", QString::fromUtf8("Up\u2014now."), stand, false},
        {"en dash", QString::fromUtf8("Up\u2013now."), stand, false},
        {"stage direction", QStringLiteral("(purrs) hi."), stand, false},
        {"asterisk", QStringLiteral("*yawn* hi."), stand, false},
        {"square bracket", QStringLiteral("[hi]"), stand, false},
        {"spaced hyphen", QStringLiteral("Up - now."), stand, false},
        {"hyphenated word", QStringLiteral("A quick stand-up."), stand, true},
        {"blocked word", QStringLiteral("No pain today."), stand, false},
        {"blocked word in capitals", QStringLiteral("Ask a DOCTOR."), stand, false},
        {"painting is not pain", QStringLiteral("I love painting."), stand, true},
        {"the word ai", QStringLiteral("I'm an AI cat."), stand, false},
        {"said hi", QStringLiteral("Said hi."), stand, true},
        {"forbidden phrase", QStringLiteral("A cozy cartoon cat says hi."), stand, false},
        {"one sentence", QStringLiteral("Just one sentence here."), stand, false},
    };
    for (const auto& c : cases) {
        // Names the rule in the failure output, since the assertion itself sits in a shared loop.
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CatLineValidator::isAcceptable(c.line, c.kind, validatorContext()), c.accepted);
    }
}

// The counts are given as stand-ups, stretches, sips, missed, focus sessions. Each of the first
// three that is above zero has to appear in the line, as digits or, up to ten, as a word.
TEST(CatLineValidator, WrapUpMustMentionEveryBreakCount) {
    struct Case {
        const char* rule;
        const char* line;
        WrapUpCounts counts;
        bool accepted;
    };
    // Numbers are compared whole, so "12" satisfies neither 1 nor 2, and the "one" in "Someone"
    // does not count. One mention can serve several equal counts: in the fraction case the single
    // "1" covers both the stand-up and the sip, while the fraction sign adds nothing. A zero needs
    // no mention, as the missing stretches in the first case show.
    const Case cases[] = {
        {"digits", "3 stand-ups and 11 sips!", {3, 0, 11, 0, 0}, true},
        {"a number word up to ten", "Three stand-ups and 11 sips!", {3, 0, 11, 0, 0}, true},
        {"eleven needs digits", "Three stand-ups and eleven sips!", {3, 0, 11, 0, 0}, false},
        {"12 is neither 1 nor 2", "12 breaks today.", {1, 2, 0, 0, 0}, false},
        {"missing stretch", "3 stand-ups today!", {3, 2, 0, 0, 0}, false},
        {"missed and focus are not checked", "3 stand-ups today!", {3, 0, 0, 7, 4}, true},
        {"only ASCII digits count", "\u0663 stand-ups today!", {3, 0, 0, 0, 0}, false},
        {"a fraction is no number", "\u00bd stand-ups, 1 sip.", {1, 0, 1, 0, 0}, true},
        {"a word inside a word is not a number", "Someone did tens.", {1, 0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The literals are decoded as UTF-8, so the cases with escapes depend on the compiler
        // storing narrow strings in that encoding.
        EXPECT_EQ(CatLineValidator::isAcceptable(QString::fromUtf8(c.line), CatLineKind::wrapUp(),
                                                 validatorContext(c.counts)),
                  c.accepted);
    }
    // Only wrap-up lines are checked for counts, and only when counts are carried.
    EXPECT_TRUE(CatLineValidator::isAcceptable(QStringLiteral("Nice day!"), CatLineKind::wrapUp(), validatorContext()));
    // The context carries 3 stand-ups that the line never mentions, and the line still passes
    // because its kind is a pet line.
    EXPECT_TRUE(CatLineValidator::isAcceptable(QStringLiteral("Nice day!"), CatLineKind::pet(),
                                               validatorContext(WrapUpCounts{3, 0, 0, 0, 0})));
}

// The validator allows at most two sentences, so the exact count at the edges decides whether a
// line is kept.
TEST(CatLineValidator, SentenceCount) {
    struct Case {
        const char* text;
        int expected;
    };
    // Text without a final mark still counts as a sentence, so "hello" gives 1 while blank text
    // gives 0. A run such as "!!!" ends one sentence, not three. An ellipsis, as three points or
    // as one character, ends none, and neither does the point in "2.5". No space or capital is
    // needed after an end: "Hi.You" and "Hi there. and more" both give 2.
    const Case cases[] = {
        {"", 0},
        {"   ", 0},
        {"hello", 1},
        {"Stretch time. Up you go. Now!", 3},
        {"Hi there! Ready for a sip?", 2},
        {"Wait... then stretch.", 1},
        {"Wait\u2026 then stretch.", 1},
        {"Version 2.5 is out.", 1},
        {"Hi!!! You.", 2},
        {"Hi.You", 2},
        {"Hi there. and more", 2},
        {"e.g, this", 1},
    };
    for (const auto& c : cases) {
        // The text doubles as the label of the case, so the first two cases show up as blank.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CatLineValidator::sentenceCount(QString::fromUtf8(c.text)), c.expected);
    }
}

// Curly apostrophes become plain ones, so words like "It's" have a single spelling. Both kinds of
// double quote must survive, since isAcceptable() rejects lines for containing them and a
// conversion here would hide what the writer produced.
TEST(CatLineValidator, NormalizedTouchesOnlyCurlySingleQuotes) {
    EXPECT_EQ(CatLineValidator::normalized(QString::fromUtf8("It\u2019s \u2018ok\u2019 \"yes\" \u201cno\u201d")),
              QString::fromUtf8("It's 'ok' \"yes\" \u201cno\u201d"));
}

}  // namespace
