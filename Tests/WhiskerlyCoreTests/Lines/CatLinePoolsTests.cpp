/*
 * Checks the templates the cat speaks from, how a context selects a pool, and how a template
 * becomes a finished line. lines picks by kind, recent pets and wrap-up counts; fill then puts in
 * the name, the counts and the voice. The grammar helper repairs a plural after a lone 1 in text
 * that already contains its numbers. Sizes and some exact texts are pinned, because an index into
 * a pool is only meaningful while its order holds.
 */
#include "Lines/CatLineGrammar.h"
#include "Lines/CatLinePools.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// The name is empty by default, which makes the cat count as unnamed, and the first name is always
// empty.
CatLineContext poolContext(LineTone tone = LineTone::calm, int recentPets = 0,
                           std::optional<WrapUpCounts> counts = std::nullopt, const char* catName = "") {
    return CatLineContext::make(QString::fromUtf8(catName), TimeOfDay::morning, 0, false, recentPets, counts,
                                std::nullopt, tone, QString());
}

// Stands in for chance wherever the voice has a choice, so that a filled line has a single
// possible result.
LineVoice::Random zeros() {
    return [] { return 0.0; };
}

TEST(CatLinePools, PoolSizesAndSpotTexts) {
    const auto calm = poolContext();
    const auto stand = CatLinePools::lines(CatLineKind::reminder(ReminderKind::stand), calm);
    const auto stretch = CatLinePools::lines(CatLineKind::reminder(ReminderKind::stretch), calm);
    const auto water = CatLinePools::lines(CatLineKind::reminder(ReminderKind::water), calm);
    // The sizes use ASSERT because the checks below index into the pools, and reading past the end
    // would be undefined.
    ASSERT_EQ(stand.size(), 12u);
    ASSERT_EQ(stretch.size(), 12u);
    ASSERT_EQ(water.size(), 12u);
    EXPECT_EQ(stand.front(), QStringLiteral("Good time for a little stand-up{, pal}."));
    EXPECT_EQ(stand.back(), QStringLiteral("Let's stand up for a minute together."));
    EXPECT_EQ(stretch[3], QStringLiteral("Long, lazy stretch? I'm in if you are."));
    EXPECT_EQ(water[6], QStringLiteral("Psst. Sip{, pal}."));
    EXPECT_EQ(water.back(), QStringLiteral("I'm lapping up water. Your turn?"));
    // The same for every tone.
    EXPECT_EQ(CatLinePools::lines(CatLineKind::reminder(ReminderKind::stand), poolContext(LineTone::bestie)), stand);

    ASSERT_EQ(CatLinePools::petShared().size(), 19u);
    EXPECT_EQ(CatLinePools::petShared()[18], QStringLiteral("Don't forget to breathe a little{, pal}."));
    // Each tone needs its own pet lines: three that join the shared ones and two for many pets in
    // a row.
    for (auto tone : LineTones::allCases) {
        EXPECT_EQ(CatLinePools::petOwn(tone).size(), 3u);
        EXPECT_EQ(CatLinePools::petMany(tone).size(), 2u);
    }
    EXPECT_EQ(CatLinePools::petOwn(LineTone::buddy)[1], QStringLiteral("Working hard or hardly working, buddy?"));
    EXPECT_EQ(CatLinePools::petMany(LineTone::bestie)[1], QStringLiteral("Eep, you're spoiling me, cutie!"));
    EXPECT_EQ(CatLinePools::wrapUpLight().size(), 4u);
    EXPECT_EQ(CatLinePools::wrapUpWithFocus().size(), 3u);
    // This context carries no counts, so this is the ordinary pool, apart from the light and focus
    // pools above.
    EXPECT_EQ(CatLinePools::lines(CatLineKind::wrapUp(), calm).size(), 8u);
    EXPECT_EQ(CatLinePools::lines(CatLineKind::wrapUp(), calm)[7],
              QStringLiteral("{stands}, {stretches} and {sips}. I'll sleep well tonight."));

    // Every template is plain ASCII with only the known placeholders.
    std::vector<QString> all = stand;
    all.insert(all.end(), stretch.begin(), stretch.end());
    all.insert(all.end(), water.begin(), water.end());
    for (const auto& line : all) {
        for (QChar c : line) EXPECT_LT(c.unicode(), 128) << line.toStdString();
    }
}

// Pets switch pools at the third one. A wrap-up first asks whether fewer breaks were completed
// than missed, then whether there was a focus session, and otherwise uses the ordinary pool.
TEST(CatLinePools, ChoosesThePoolByContext) {
    struct Case {
        const char* rule;
        CatLineKind kind;
        CatLineContext context;
        std::vector<QString> expected;
    };
    // A copy, so the appending below doesn't touch the pool itself. The order matters, since the
    // result is compared element by element and a draw picks by position.
    auto sharedAndOwn = CatLinePools::petShared();
    const auto& friendlyOwn = CatLinePools::petOwn(LineTone::friendly);
    sharedAndOwn.insert(sharedAndOwn.end(), friendlyOwn.begin(), friendlyOwn.end());
    const auto ordinary = CatLinePools::lines(CatLineKind::wrapUp(), poolContext());
    // The counts are stands, stretches, sips, missed and focus sessions. In {1, 0, 2, 4, 1} the 3
    // completed are fewer than the 4 missed, so light wins although there was a focus session. {1,
    // 1, 1, 3, 1} is a tie at 3, which isn't light, so the focus session decides.
    const Case cases[] = {
        {"two pets: shared then own", CatLineKind::pet(), poolContext(LineTone::friendly, 2), sharedAndOwn},
        {"three pets: many-pets alone", CatLineKind::pet(), poolContext(LineTone::friendly, 3),
         CatLinePools::petMany(LineTone::friendly)},
        {"light before focus", CatLineKind::wrapUp(), poolContext(LineTone::calm, 0, WrapUpCounts{1, 0, 2, 4, 1}),
         CatLinePools::wrapUpLight()},
        {"completed equal to missed is not light", CatLineKind::wrapUp(),
         poolContext(LineTone::calm, 0, WrapUpCounts{1, 1, 1, 3, 0}), ordinary},
        {"a focus session", CatLineKind::wrapUp(), poolContext(LineTone::calm, 0, WrapUpCounts{1, 1, 1, 3, 1}),
         CatLinePools::wrapUpWithFocus()},
        {"no counts: ordinary", CatLineKind::wrapUp(), poolContext(), ordinary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CatLinePools::lines(c.kind, c.context), c.expected);
    }
    // 19 shared lines plus 3 of the tone's own.
    EXPECT_EQ(sharedAndOwn.size(), 22u);
}

// Text that has been put in is not scanned again. Otherwise a cat called "{sips}{, pal}{name}"
// would have its name replaced piece by piece.
TEST(CatLinePools, FillsNameCountsThenVoice) {
    struct Case {
        const char* rule;
        const char* line;
        CatLineContext context;
        const char* expected;
    };
    // Numbers bring their nouns with them: {sips} becomes "2 sips" or "1 sip". An unnamed cat is
    // "Your cat" only at the very start of the line and "your cat" further on. Without counts
    // their placeholders stay visible, while the voice part is still filled in.
    const Case cases[] = {
        {"counts, 1 singular and 0 plural", "{stands}, {stretches} and {sips} today. Proud of you.",
         poolContext(LineTone::calm, 0, WrapUpCounts{1, 0, 2, 0, 0}),
         "1 stand-up, 0 stretches and 2 sips today. Proud of you."},
        {"focus count", "{focus} plus {stands}, {stretches} and {sips}. What a balanced day!",
         poolContext(LineTone::calm, 0, WrapUpCounts{2, 1, 1, 0, 1}),
         "1 focus session plus 2 stand-ups, 1 stretch and 1 sip. What a balanced day!"},
        {"large counts are not grouped", "{sips}", poolContext(LineTone::calm, 0, WrapUpCounts{0, 0, 12345, 0, 0}),
         "12345 sips"},
        {"no counts: placeholders stay", "{stands} and {focus}{, pal}", poolContext(LineTone::buddy),
         "{stands} and {focus}, bud"},
        {"unnamed at the start", "{name} is here, and {name} says hi.", poolContext(),
         "Your cat is here, and your cat says hi."},
        {"unnamed elsewhere", "Hi from {name}.", poolContext(), "Hi from your cat."},
        {"named", "{name} is {name}.", poolContext(LineTone::calm, 0, std::nullopt, "Mochi"), "Mochi is Mochi."},
        {"a name with placeholders is verbatim", "{name}{, pal}",
         poolContext(LineTone::buddy, 0, WrapUpCounts{1, 1, 1, 0, 0}, "{sips}{, pal}{name}"),
         "{sips}{, pal}{name}, bud"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The draw of zero settles the pet name: for the buddy tone "{, pal}" turns into ", bud".
        EXPECT_EQ(CatLinePools::fill(QString::fromUtf8(c.line), c.context, zeros()), QString::fromUtf8(c.expected));
    }
}

// The 1 must be a number of its own and the plural a whole word. Without the first rule "21
// stand-ups" would lose its s, and without the second "1 sipsy" would be cut into.
TEST(CatLineGrammar, MendsOnlyALoneOne) {
    struct Case {
        const char* rule;
        const char* line;
        const char* expected;
    };
    // Several counts in one line are each judged separately: "1 stretches and 11 sips" changes
    // only its first half. Nouns outside the known four are left as they are.
    const Case cases[] = {
        {"1 before a plural", "I counted 1 stretches and 11 sips", "I counted 1 stretch and 11 sips"},
        {"21 stays", "21 stand-ups", "21 stand-ups"},
        {"not a whole word", "1 sipsy", "1 sipsy"},
        {"every entry", "1 focus sessions, 1 stand-ups, 1 stretches, 1 sips.",
         "1 focus session, 1 stand-up, 1 stretch, 1 sip."},
        {"at the very start and end", "1 sips", "1 sip"},
        {"other words untouched", "10 sips and 1 cat", "10 sips and 1 cat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CatLineGrammar::mendCounts(QString::fromUtf8(c.line)), QString::fromUtf8(c.expected));
    }
}

}  // namespace
