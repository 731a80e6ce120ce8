#pragma once

#include "Intents/SiriAction.h"

#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;
class QProcessEnvironment;

namespace whiskerly {

// What the command line asks of the program. `action` asks the running Mewtide to act.
enum class CommandLineRequest { run, help, version, usageError, action };

struct CommandLineParse {
    CommandLineRequest request = CommandLineRequest::run;
    // The parser's complaint, for a usage error.
    QString error;
    // For an action request.
    std::optional<SiriAction> action;
    // The reply is also shown as a notification.
    bool notify = false;
    bool operator==(const CommandLineParse&) const = default;
};

// The program's command line, answered before any display is touched.
namespace CommandLine {

// Exit codes of the answers that end the program at once.
inline constexpr int usageErrorExitCode = 2;
inline constexpr int noDisplayExitCode = 1;
// An action request's: carried out; refused, not ready or not carried out; no Mewtide runs;
// no answer in time or another bus error.
inline constexpr int actionDoneExitCode = 0;
inline constexpr int actionNotDoneExitCode = 1;
inline constexpr int notRunningExitCode = 3;
inline constexpr int busErrorExitCode = 4;

// The program's options.
void describe(QCommandLineParser& parser);
// Reads `arguments`, the program's name first.
CommandLineParse parse(QCommandLineParser& parser, const QStringList& arguments);
// The complaint when the chosen platform (QT_QPA_PLATFORM, X11 when unset) needs a display
// server and the environment names none.
std::optional<QString> missingDisplay(const QProcessEnvironment& environment);
// Prints help, the version or a usage error, or says that there is no graphical session, or
// has the running Mewtide act and prints its reply, and gives the exit code; nothing when the
// program should go on and run. An action request needs no display and touches no file of ours.
std::optional<int> answer(int argc, char* argv[]);

}  // namespace CommandLine

}  // namespace whiskerly
