/*
 * Checks the text form of the Siri actions: words parsed into an action, an action turned back
 * into its command name, and bad input refused with a problem code and a sentence. Parsing works
 * on words that are already split. The separate checks for a pause length and a break kind take a
 * single value and must follow the same rules as the parser. The last test covers the break kinds
 * themselves, with their raw text, title and matching reminder kind.
 */
#include "Intents/SiriCommand.h"

#include "Intents/BreakKind.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

namespace A = SiriActions;

// Empty pieces are dropped, so this cannot produce an empty word or one with a space in it. Cases
// that need those build their input directly.
QStringList words(const char* line) { return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

TEST(SiriCommand, EachNameParsesToItsActionAndBack) {
    struct Case {
        const char* line;
        SiriAction action;
    };
    // No length and an explicit 0 both give the default pause action, while 2 and 8 are carried
    // along as given.
    const Case cases[] = {
        {"start-focus", A::StartFocus{}},
        {"stop-focus", A::StopFocus{}},
        {"pause-reminders", A::PauseReminders{}},
        {"pause-reminders 0", A::PauseReminders{}},
        {"pause-reminders 2", A::PauseReminders{2}},
        {"pause-reminders 8", A::PauseReminders{8}},
        {"resume-reminders", A::ResumeReminders{}},
        {"log-break stand", A::LogBreak{ReminderKind::stand}},
        {"log-break stretch", A::LogBreak{ReminderKind::stretch}},
        {"log-break water", A::LogBreak{ReminderKind::water}},
        {"hows-my-day", A::HowsMyDay{}},
        {"show-cat", A::ShowCat{}},
        {"hide-cat", A::HideCat{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto parsed = SiriCommand::parse(words(c.line));
        // The message is built only when the assertion fails, so error() is not called on a
        // successful result.
        ASSERT_TRUE(parsed.has_value()) << qPrintable(parsed.error().message());
        EXPECT_EQ(*parsed, c.action);
        // The way back gives the command word alone: "log-break water" returns "log-break",
        // without its argument.
        EXPECT_EQ(SiriCommand::name(*parsed), words(c.line).constFirst());
        EXPECT_TRUE(SiriCommand::isCommand(SiriCommand::name(*parsed)));
    }
}

TEST(SiriCommand, BadInputIsRefusedWithItsSentence) {
    // A template: each row fills in the word exactly as it was typed, including an empty one.
    const QString kinds = QStringLiteral("Unknown break kind '%1': use stand, stretch or water.");
    const QString hours = QStringLiteral("Pause length must be 1, 2, 3, 4 or 8 hours.");
    struct Case {
        const char* rule;
        QStringList words;
        SiriCommandProblem problem;
        QString message;
    };
    // Lengths are judged by their text as well as their value: "+2" is refused although 2 is
    // allowed, and 4294967298 must not be cut to 32 bits, where it would become 2. An empty kind
    // is unknown, while an absent one is missing. An unknown command and an extra argument share
    // the same sentence, so only the problem code tells them apart.
    const Case cases[] = {
        {"kinds match exactly", {QStringLiteral("log-break"), QStringLiteral("Water")}, SiriCommandProblem::unknownKind,
         kinds.arg(QStringLiteral("Water"))},
        {"an unknown kind", {QStringLiteral("log-break"), QStringLiteral("sip")}, SiriCommandProblem::unknownKind,
         kinds.arg(QStringLiteral("sip"))},
        {"an empty kind", {QStringLiteral("log-break"), QString()}, SiriCommandProblem::unknownKind, kinds.arg(QString())},
        {"no kind", {QStringLiteral("log-break")}, SiriCommandProblem::missingKind,
         QStringLiteral("Missing break kind: use stand, stretch or water.")},
        {"5 hours is no choice", {QStringLiteral("pause-reminders"), QStringLiteral("5")},
         SiriCommandProblem::badPauseLength, hours},
        {"not a number", {QStringLiteral("pause-reminders"), QStringLiteral("two")}, SiriCommandProblem::badPauseLength,
         hours},
        {"a negative", {QStringLiteral("pause-reminders"), QStringLiteral("-2")}, SiriCommandProblem::badPauseLength,
         hours},
        {"a sign", {QStringLiteral("pause-reminders"), QStringLiteral("+2")}, SiriCommandProblem::badPauseLength, hours},
        {"a fraction", {QStringLiteral("pause-reminders"), QStringLiteral("1.5")}, SiriCommandProblem::badPauseLength,
         hours},
        {"beyond 64 bits", {QStringLiteral("pause-reminders"), QStringLiteral("99999999999999999999")},
         SiriCommandProblem::badPauseLength, hours},
        {"2^32 + 2 does not wrap to 2", {QStringLiteral("pause-reminders"), QStringLiteral("4294967298")},
         SiriCommandProblem::badPauseLength, hours},
        {"an extra word", {QStringLiteral("hide-cat"), QStringLiteral("now")}, SiriCommandProblem::extraArgument,
         QStringLiteral("Unexpected argument 'now'.")},
        {"a word after the kind", {QStringLiteral("log-break"), QStringLiteral("water"), QStringLiteral("twice")},
         SiriCommandProblem::extraArgument, QStringLiteral("Unexpected argument 'twice'.")},
        {"a word after the hours", {QStringLiteral("pause-reminders"), QStringLiteral("2"), QStringLiteral("3")},
         SiriCommandProblem::extraArgument, QStringLiteral("Unexpected argument '3'.")},
        {"names match exactly", {QStringLiteral("Hide-Cat")}, SiriCommandProblem::unknownCommand,
         QStringLiteral("Unexpected argument 'Hide-Cat'.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto parsed = SiriCommand::parse(c.words);
        // Has to stop the case here, because the lines below read error(), which exists only when
        // there is no value.
        ASSERT_FALSE(parsed.has_value());
        EXPECT_EQ(parsed.error().problem, c.problem);
        EXPECT_EQ(parsed.error().message(), c.message);
    }
}

TEST(SiriCommand, TheBusChecksShareTheRules) {
    // Takes the hours as a number, so no text parsing is involved; 0 is accepted here just as it
    // is on the command line.
    for (const qint64 hours : {0, 1, 2, 3, 4, 8}) EXPECT_TRUE(SiriCommand::pauseReminders(hours).has_value()) << hours;
    // The values between and around the choices, so that a simple range check from 0 to 8 would
    // fail on 5, 6 and 7.
    for (const qint64 hours : {5, 6, 7, 9, 24, -1}) {
        const auto refused = SiriCommand::pauseReminders(hours);
        ASSERT_FALSE(refused.has_value()) << hours;
        EXPECT_EQ(refused.error().problem, SiriCommandProblem::badPauseLength);
    }
    EXPECT_EQ(SiriCommand::pauseReminders(0), SiriAction(A::PauseReminders{})) << "0 is the chosen length";
    EXPECT_EQ(SiriCommand::logBreak(QStringLiteral("stretch")), SiriAction(A::LogBreak{ReminderKind::stretch}));
    // The leading space is not trimmed. A command line split by words() could not show this, since
    // the space would be lost in splitting.
    EXPECT_FALSE(SiriCommand::logBreak(QStringLiteral(" water")).has_value());
}

TEST(BreakKind, RawValuesTitlesAndKinds) {
    struct Case {
        BreakKind kind;
        const char* raw;
        const char* title;
        ReminderKind reminder;
    };
    // Each row goes from the kind to its raw text and back, so the two conversions cannot drift
    // apart unnoticed.
    for (const auto& c : {Case{BreakKind::stand, "stand", "Stand", ReminderKind::stand},
                          Case{BreakKind::stretch, "stretch", "Stretch", ReminderKind::stretch},
                          Case{BreakKind::water, "water", "Water", ReminderKind::water}}) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(toString(c.kind), QLatin1String(c.raw));
        EXPECT_EQ(displayTitle(c.kind), QLatin1String(c.title));
        EXPECT_EQ(reminderKind(c.kind), c.reminder);
        EXPECT_EQ(breakKindFromString(QLatin1String(c.raw)), c.kind);
    }
    // Raw text is matched exactly: a different case, a trailing space or an empty string gives no
    // kind, not a nearest match.
    for (const char* other : {"Water", "STAND", "", "water ", "sip"})
        EXPECT_EQ(breakKindFromString(QLatin1String(other)), std::nullopt) << other;
}

}  // namespace
