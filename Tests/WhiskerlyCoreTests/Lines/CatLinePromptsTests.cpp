/*
 * Pins the exact wording that CatLinePrompts produces, so a change of even one comma in a prompt
 * shows up as a failure. One shared context feeds the tests, and each test changes just the fields
 * its rule depends on. The standing instructions are checked first, then the task sentence for
 * reminders, pets and wrap-ups, and last the sample lines, which must agree with what CatLinePools
 * gives for the same kind and context.
 */
#include "Lines/CatLinePools.h"
#include "Lines/CatLinePrompts.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Base context with no names, no wrap-up counts and a calm tone. Its evening, count of 2 and
// snoozed flag are what the first task case spells out as "It is evening", "2 times today" and "be
// extra gentle", so changing a value here breaks that expected text.
CatLineContext promptContext() {
    return CatLineContext::make(QString(), TimeOfDay::evening, 2, true, 0, std::nullopt, std::nullopt, LineTone::calm,
                                QString());
}

TEST(CatLinePrompts, InstructionsAreFifteenPiecesWithoutSeparators) {
    const QString expected = QStringLiteral(
        "You write one short line spoken by a cozy cartoon cat who lives on the user's desktop and keeps them "
        "company. Speak as the cat, in the first person, never about yourself by name. Relaxed, a little sleepy, "
        "always there for them. Never bossy or guilt-tripping. Warm and friendly. Now and then call the person by "
        "their first name, Ada; otherwise no nickname. Sound like a real friend talking, the way people text: casual "
        "everyday words, contractions, a short fragment is fine, a small hmm or oh now and then. Not like a poster, a "
        "greeting card or a quote: no words like moments, cherish, journey, embrace, serene or wonderful. Vary how "
        "lines start. One or two short sentences, under 70 characters, and shorter is better. Say one thing once: "
        "never repeat or restate a word or idea, never add filler like really nice, so nice or very much at the end. "
        "Plain spoken words only: no dashes, no asterisks, no brackets, no stage directions or captions. No emojis, "
        "no quotation marks, no links. Never give health or medical advice or claims.");
    // The padded name must come out as plain "Ada", so instructions() trims it before it reaches
    // the tone sentence. The empty cat name leaves out the "named ..." part rather than leaving a
    // gap.
    EXPECT_EQ(CatLinePrompts::instructions(QString(), LineTone::friendly, QStringLiteral("  Ada \n")), expected);
    // A prefix is enough here: the cat's name goes between "cat" and "who", and the rest of the
    // text is covered by the full comparison above.
    EXPECT_TRUE(CatLinePrompts::instructions(QStringLiteral("Mochi"), LineTone::calm, QString())
                    .startsWith(QStringLiteral("You write one short line spoken by a cozy cartoon cat named Mochi who "
                                               "lives on the user's desktop")));
}

// Each case runs through both task() and prompt(), so the two cannot drift apart in how they word
// the task.
TEST(CatLinePrompts, Tasks) {
    struct Case {
        const char* rule;
        CatLineKind kind;
        CatLineContext context;
        const char* expected;
    };
    // A single completed reminder that was not snoozed: the closing sentence about being gentle
    // must vanish, and the count still reads "1 times", without a singular form.
    auto once = promptContext();
    once.countToday = 1;
    once.lastWasSnoozedOrSkipped = false;
    once.timeOfDay = TimeOfDay::morning;
    // Two and three pets sit on either side of the step at which the cat turns mock-annoyed and
    // the number of pets is mentioned.
    auto pets = [](int n) {
        auto c = promptContext();
        c.recentPets = n;
        return c;
    };
    // The counts are given in the order stand-ups, stretches, sips, missed, focus sessions. For
    // example {1, 0, 2, 5, 0} has 3 breaks against 5 missed and gets the light-day wording, while
    // {2, 1, 1, 0, 1} is cheered and lists its focus session first.
    auto counts = [](WrapUpCounts w) {
        auto c = promptContext();
        c.wrapUp = w;
        return c;
    };
    const Case cases[] = {
        {"water, evening, snoozed", CatLineKind::reminder(ReminderKind::water), promptContext(),
         "Nudge the person to take a sip of water. It is evening. They have done this 2 times today. The last "
         "reminder was snoozed or skipped, so be extra gentle."},
        {"times for a count of 1", CatLineKind::reminder(ReminderKind::stand), once,
         "Nudge the person to stand up for a moment. It is morning. They have done this 1 times today."},
        {"two pets", CatLineKind::pet(), pets(2),
         "The person just petted you. Say hi like a friend who's happy to see them."},
        {"three pets", CatLineKind::pet(), pets(3),
         "The person just petted you. Say hi like a friend who's happy to see them; they have petted you 3 times in "
         "a few minutes, so be playfully mock-annoyed."},
        {"light day", CatLineKind::wrapUp(), counts({1, 0, 2, 5, 0}),
         "Gently encourage the person; today was light, so don't call it great, amazing or well done. Say every break "
         "counts or tomorrow is a fresh start. Today: 1 stand-up, 0 stretches, 2 sips of water. Mention all three "
         "numbers exactly. Up to two short sentences, under 120 characters in total."},
        {"focus first, four numbers", CatLineKind::wrapUp(), counts({2, 1, 1, 0, 1}),
         "Cheer the person on for today: 1 focus session, 2 stand-ups, 1 stretch, 1 sip of water. Mention all four "
         "numbers exactly. Up to two short sentences, under 120 characters in total."},
        {"no counts", CatLineKind::wrapUp(), promptContext(),
         "Cheer the person on for today: 0 stand-ups, 0 stretches, 0 sips of water. Mention all three numbers "
         "exactly. Up to two short sentences, under 120 characters in total."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CatLinePrompts::task(c.kind, c.context), QString::fromUtf8(c.expected));
        // The added space proves that prompt() goes on after the task, with a separator between
        // the two.
        EXPECT_TRUE(
            CatLinePrompts::prompt(c.kind, c.context).startsWith(QString::fromUtf8(c.expected) + QLatin1Char(' ')));
    }
}

TEST(CatLinePrompts, ExamplesAreFilledPoolLines) {
    auto context = promptContext();
    const QString text = CatLinePrompts::examples(CatLineKind::reminder(ReminderKind::stretch), context, 3);
    // The leading space belongs to the examples text itself, so it can be appended to a task
    // sentence without a separator.
    const QString head = QStringLiteral(" Lines like these, in your voice: ");
    const QString tail = QStringLiteral(". Write a new one that sounds like them; don't copy them.");
    ASSERT_TRUE(text.startsWith(head));
    ASSERT_TRUE(text.endsWith(tail));
    // Cuts away head and tail so that only the sample lines remain. A pool line containing " / "
    // would be split in two and upset the count.
    const QStringList lines =
        text.mid(head.size(), text.size() - head.size() - tail.size()).split(QStringLiteral(" / "));
    // Must be fatal, since the checks below make sense only for a complete set of three lines.
    ASSERT_EQ(lines.size(), 3);
    // Pool lines are templates, so they are filled with the same context before comparing. This
    // relies on fill() giving the same text each time for this context.
    QStringList filled;
    for (const auto& line : CatLinePools::lines(CatLineKind::reminder(ReminderKind::stretch), context))
        filled << CatLinePools::fill(line, context);
    for (const auto& line : lines) EXPECT_TRUE(filled.contains(line)) << line.toStdString();
    // A set drops duplicates, so a size of 3 means no sample was offered twice.
    EXPECT_EQ(QSet<QString>(lines.begin(), lines.end()).size(), 3);

    auto many = context;
    many.recentPets = 3;
    // One separator means two lines came back although three were asked for: a short pool yields
    // fewer samples, not repeated ones.
    EXPECT_EQ(CatLinePrompts::examples(CatLineKind::pet(), many, 3).count(QStringLiteral(" / ")), 1);
}

}  // namespace
