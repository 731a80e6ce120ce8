#include "Intents/VoiceCommands.h"

#include <QRegularExpression>
#include <QStringList>

namespace whiskerly::VoiceCommands {

const std::array<Command, total>& all() {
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

const Command* command(const QString& phrase) {
    for (const Command& candidate : all())
        if (candidate.phrase == phrase) return &candidate;
    return nullptr;
}

std::set<QString> installed(const QString& list) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\n\r\v\f\u0085\u2028\u2029]"));
    std::set<QString> lines;
    for (const QString& line : list.split(lineBreak, Qt::SkipEmptyParts)) lines.insert(line.trimmed());
    std::set<QString> found;
    for (const Command& candidate : all())
        if (lines.contains(candidate.phrase)) found.insert(candidate.phrase);
    return found;
}

QString homeTip(std::optional<int> added, std::optional<bool> siriEnabled) {
    if (siriEnabled == false) return QStringLiteral("Siri is off: turn it on for voice commands");
    if (!added || *added < 1) return QStringLiteral("Add voice commands for your cat");
    if (*added >= total) return QStringLiteral("Voice commands are ready");
    return QStringLiteral("%1 of %2 voice commands added").arg(*added).arg(total);
}

}  // namespace whiskerly::VoiceCommands
