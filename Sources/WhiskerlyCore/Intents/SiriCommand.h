#pragma once

#include "Intents/SiriAction.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <expected>

namespace whiskerly {

// What is wrong with a request before anything is asked of the application.
enum class SiriCommandProblem {
    // Not one of the command names.
    unknownCommand,
    missingKind,
    // A kind outside stand, stretch and water; `argument` holds it.
    unknownKind,
    // Neither 0 (the chosen length) nor a pause choice, or not a number at all.
    badPauseLength,
    // More words than the command takes; `argument` is the first of them.
    extraArgument,
};

struct SiriCommandError {
    SiriCommandProblem problem = SiriCommandProblem::unknownCommand;
    QString argument;

    // One sentence, shown on the command line and in a bus error.
    QString message() const;
    bool operator==(const SiriCommandError&) const = default;
};

// The names a script uses for the requests ("mewtide pause-reminders 2"), and the checks every
// way in shares.
namespace SiriCommand {

struct Name {
    const char* command;
    // What follows the name on the command line; may be empty.
    const char* arguments;
    const char* summary;
};

// In the order of the actions.
inline constexpr std::array<Name, 8> names{{
    {"log-break", "stand|stretch|water", "Log a break done now"},
    {"start-focus", "", "Start a focus"},
    {"stop-focus", "", "Stop the focus or its break"},
    {"pause-reminders", "[HOURS]", "Pause reminders for 1, 2, 3, 4 or 8 hours, or the chosen length"},
    {"resume-reminders", "", "Resume reminders"},
    {"hows-my-day", "", "Tell how today went so far"},
    {"show-cat", "", "Show the cat"},
    {"hide-cat", "", "Hide the cat"},
}};

bool isCommand(const QString& word);
// The command's name for an action.
QString name(const SiriAction& action);
// The command first, then its arguments.
[[nodiscard]] std::expected<SiriAction, SiriCommandError> parse(const QStringList& words);
// A break of the kind named by its raw value.
[[nodiscard]] std::expected<SiriAction, SiriCommandError> logBreak(const QString& kind);
// 0 asks for the chosen length; otherwise one of the pause choices.
[[nodiscard]] std::expected<SiriAction, SiriCommandError> pauseReminders(qint64 hours);

}  // namespace SiriCommand
}  // namespace whiskerly
