/*
 * Checks the fixed table of voice commands and the two functions that report on them. installed
 * takes a text with one name per line and returns the known phrases found in it; homeTip turns a
 * count of added commands and the Siri switch into one line of advice. The phrase is the key
 * throughout: it finds a command, and it must match a listed name exactly.
 */
#include "Intents/VoiceCommands.h"

#include "Intents/SiriCommand.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Reads the literals as UTF-8 and returns a set, so expected results don't depend on the order of
// the lines.
std::set<QString> phrases(std::initializer_list<const char*> list) {
    std::set<QString> out;
    for (const char* phrase : list) out.insert(QString::fromUtf8(phrase));
    return out;
}

// Phrases and subcommands must each be unique: a repeated phrase would make lookup ambiguous, and
// it couldn't name a file of its own.
TEST(VoiceCommands, EveryCommandRunsAKnownSubcommandAndNamesADistinctFile) {
    std::set<QString> seenPhrases;
    std::set<QString> seenSubcommands;
    for (const auto& command : VoiceCommands::all()) {
        SCOPED_TRACE(qPrintable(command.phrase));
        EXPECT_TRUE(SiriCommand::isCommand(command.subcommand));
        // A slash separates directories in a path, so it can't be part of a file name.
        EXPECT_FALSE(command.phrase.contains(u'/'));
        // insert reports false in second when the value was already there, which makes it a check
        // for duplicates.
        EXPECT_TRUE(seenPhrases.insert(command.phrase).second);
        EXPECT_TRUE(seenSubcommands.insert(command.subcommand).second);
        // Compares addresses and not contents: the lookup must return the very element of the
        // table, so all has to hand out lasting storage and not a copy.
        EXPECT_EQ(VoiceCommands::command(command.phrase), &command);
    }
    // log-break needs to know which kind of break is meant, and no phrase in the table stands for
    // it.
    EXPECT_FALSE(seenSubcommands.contains(QStringLiteral("log-break")));
    // Positions are pinned as well as contents, so reordering the table fails here.
    EXPECT_EQ(VoiceCommands::all()[4].phrase, QStringLiteral("How's my cat day"));
    EXPECT_EQ(VoiceCommands::all()[5].subcommand, QStringLiteral("show-cat"));
    EXPECT_EQ(VoiceCommands::command(QStringLiteral("show my cat")), nullptr);
}

// The text is split at every kind of line break, each line is trimmed, and what remains must equal
// a phrase to the letter. Anything looser would count a user's own command, or a renamed copy, as
// one of these.
TEST(VoiceCommands, InstalledMatchesWholeLinesExactly) {
    struct Case {
        const char* rule;
        QString list;
        std::set<QString> expected;
    };
    const Case cases[] = {
        {"an empty list has nothing", QString(), {}},
        {"only blank lines", QStringLiteral("\n \n\t\n"), {}},
        {"blanks and tabs around a line count", QStringLiteral("  Show my cat\t\n\tHide my cat  "),
         phrases({"Show my cat", "Hide my cat"})},
        {"other Unicode spaces around a line count", QStringLiteral("\u00A0Show my cat\u2003"), phrases({"Show my cat"})},
        {"lower case is another name", QStringLiteral("show my cat\nSTOP CAT FOCUS"), {}},
        {"a numbered copy is another name", QStringLiteral("Show my cat 2\nShow my cat copy"), {}},
        {"a prefix or a substring is not the phrase", QStringLiteral("Show my\nPlease Show my cat now"), {}},
        {"a typographic apostrophe is another name", QStringLiteral("How\u2019s my cat day"), {}},
        {"the plain apostrophe matches", QStringLiteral("How's my cat day"), phrases({"How's my cat day"})},
        {"a control character inside the name is another name", QStringLiteral("Show my\u0007 cat"), {}},
        {"CRLF lines", QStringLiteral("Start cat focus\r\nStop cat focus\r\n"),
         phrases({"Start cat focus", "Stop cat focus"})},
        {"lone CR, vertical tab and form feed split", QStringLiteral("Start cat focus\rStop cat focus\vHide my cat\fShow my cat"),
         phrases({"Start cat focus", "Stop cat focus", "Hide my cat", "Show my cat"})},
        {"next line, line and paragraph separators split",
         QStringLiteral("Start cat focus\u0085Stop cat focus\u2028Hide my cat\u2029Show my cat"),
         phrases({"Start cat focus", "Stop cat focus", "Hide my cat", "Show my cat"})},
        {"a phrase twice counts once", QStringLiteral("Show my cat\nShow my cat\n"), phrases({"Show my cat"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(VoiceCommands::installed(c.list), c.expected);
    }

    // A CRLF split leaves nothing behind that could spoil the match, so both line endings give the
    // same set.
    EXPECT_EQ(VoiceCommands::installed(QStringLiteral("Start cat focus\nStop cat focus\n")),
              VoiceCommands::installed(QStringLiteral("Start cat focus\r\nStop cat focus\r\n")));
}

// Three rounds over seven commands, each with a numbered copy, give 42 lines, and 50 unrelated
// names follow. The result must still be the seven phrases, which keeps the count usable in "3 of
// 7".
TEST(VoiceCommands, InstalledNeverExceedsTheSevenWhateverElseIsListed) {
    QStringList list;
    for (int copy = 0; copy < 3; ++copy)
        for (const auto& command : VoiceCommands::all()) list << command.phrase << command.phrase + QStringLiteral(" 2");
    for (int other = 0; other < 50; ++other) list << QStringLiteral("My own command %1").arg(other);
    const auto found = VoiceCommands::installed(list.join(u'\n'));
    EXPECT_EQ(found.size(), std::size_t(VoiceCommands::total));
    for (const auto& command : VoiceCommands::all()) EXPECT_TRUE(found.contains(command.phrase));
}

// The switch comes first: a known off beats even a full count. After that seven or more means
// ready, 1 to 6 shows the count, and zero or a failed check invites the user to add them. An
// unknown switch is not treated as off.
TEST(VoiceCommands, HomeTipFollowsTheFirstRuleThatHolds) {
    struct Case {
        const char* rule;
        std::optional<int> added;
        std::optional<bool> siriEnabled;
        const char* text;
    };
    const Case cases[] = {
        {"seven added, switch unknown: ready", 7, std::nullopt, "Voice commands are ready"},
        {"three added, switch on: the count", 3, true, "3 of 7 voice commands added"},
        {"three added, switch off: off wins", 3, false, "Siri is off: turn it on for voice commands"},
        {"seven added, switch off: off wins", 7, false, "Siri is off: turn it on for voice commands"},
        {"failed check, switch on: add", std::nullopt, true, "Add voice commands for your cat"},
        {"failed check, switch unknown: add", std::nullopt, std::nullopt, "Add voice commands for your cat"},
        {"more than seven: ready", 9, true, "Voice commands are ready"},
        {"none added: add", 0, std::nullopt, "Add voice commands for your cat"},
        {"one added: the count", 1, std::nullopt, "1 of 7 voice commands added"},
        {"six added: still the count", 6, std::nullopt, "6 of 7 voice commands added"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(VoiceCommands::homeTip(c.added, c.siriEnabled), QString::fromUtf8(c.text));
    }
}

}  // namespace
