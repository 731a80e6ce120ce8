/*
 * Holds the fixed table of voice commands and works out which of them appear in a text listing the
 * user's commands. `installed` matches that text against the phrases in `all`, and `homeTip` turns
 * a number of added commands into the line on the home page. The phrase is the key throughout, so
 * changing one makes a command already installed under the old phrase go unrecognised.
 */
#include "Intents/VoiceCommands.h"

#include <QStringList>

namespace whiskerly::VoiceCommands {

const std::array<Command, total>& all() {
    // Needs exactly `total` rows: a missing one would still compile and leave a command with empty
    // texts at the end.
    static const std::array<Command, total> commands{{
        {QStringLiteral("Start cat focus"), QStringLiteral("Start a focus"), QStringLiteral("timer"),
         QStringLiteral("start-focus")},
        {QStringLiteral("Stop cat focus"), QStringLiteral("Stop the focus"), QStringLiteral("stop.circle"),
         QStringLiteral("stop-focus")},
        {QStringLiteral("Pause cat reminders"), QStringLiteral("Pause reminders"), QStringLiteral("pause.circle"),
         QStringLiteral("pause-reminders")},
        {QStringLiteral("Resume cat reminders"), QStringLiteral("Resume reminders"), QStringLiteral("play.circle"),
         QStringLiteral("resume-reminders")},
        {QStringLiteral("How's my cat day"), QStringLiteral("How's my day"), QStringLiteral("chart.bar"),
         QStringLiteral("hows-my-day")},
        {QStringLiteral("Show my cat"), QStringLiteral("Show the cat"), QStringLiteral("cat"),
         QStringLiteral("show-cat")},
        {QStringLiteral("Hide my cat"), QStringLiteral("Hide the cat"), QStringLiteral("eye.slash"),
         QStringLiteral("hide-cat")},
    }};
    return commands;
}

// The result points into the static table, so it stays valid and must not be deleted; null means
// that no phrase matches.
const Command* command(const QString& phrase) {
    for (const Command& candidate : all())
        if (candidate.phrase == phrase) return &candidate;
    return nullptr;
}

namespace {

// Every line break the list may use: a CR LF pair splits twice and leaves an empty line.
bool isLineBreak(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u0085' || c == u'\u2028' ||
           c == u'\u2029';
}

}  // namespace

// Walks the text once without copying a line: a long list of the user's own commands costs
// little on the main thread.
std::set<QString> installed(const QString& list) {
    const auto& commands = all();
    std::array<bool, total> seen{};
    const QStringView text(list);
    // For "A\nB" the lines start at 0 and 2, then `start` becomes 4, past the size of 3, and the
    // loop ends. A start equal to the size is an empty last line, which is still within bounds for
    // `sliced`.
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text[end].unicode())) ++end;
        const QStringView line = text.sliced(start, end - start).trimmed();
        if (!line.isEmpty())
            for (std::size_t i = 0; i < commands.size(); ++i)
                if (!seen[i] && line == commands[i].phrase) seen[i] = true;
        start = end + 1;
    }
    // The set orders phrases by their text, not by their place in the table; duplicate lines count
    // once.
    std::set<QString> found;
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (seen[i]) found.insert(commands[i].phrase);
    return found;
}

QString homeTip(std::optional<int> added, std::optional<bool> siriEnabled) {
    // An absent `siriEnabled` does not equal false, so an unknown setting falls through to the
    // tips about the count.
    if (siriEnabled == false) return QStringLiteral("Siri is off: turn it on for voice commands");
    if (!added || *added < 1) return QStringLiteral("Add voice commands for your cat");
    if (*added >= total) return QStringLiteral("Voice commands are ready");
    return QStringLiteral("%1 of %2 voice commands added").arg(*added).arg(total);
}

}  // namespace whiskerly::VoiceCommands
