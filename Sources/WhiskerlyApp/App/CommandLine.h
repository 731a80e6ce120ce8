#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;
class QProcessEnvironment;

namespace whiskerly {

// What the command line asks of the program.
enum class CommandLineRequest { run, help, version, usageError };

struct CommandLineParse {
    CommandLineRequest request = CommandLineRequest::run;
    // The parser's complaint, for a usage error.
    QString error;
    bool operator==(const CommandLineParse&) const = default;
};

// The program's command line, answered before any display is touched.
namespace CommandLine {

// Exit codes of the answers that end the program at once.
inline constexpr int usageErrorExitCode = 2;
inline constexpr int noDisplayExitCode = 1;

// The program's options.
void describe(QCommandLineParser& parser);
// Reads `arguments`, the program's name first.
CommandLineParse parse(QCommandLineParser& parser, const QStringList& arguments);
// The complaint when the chosen platform (QT_QPA_PLATFORM, X11 when unset) needs a display
// server and the environment names none.
std::optional<QString> missingDisplay(const QProcessEnvironment& environment);
// Prints help, the version or a usage error, or says that there is no graphical session, and
// gives the exit code; nothing when the program should go on and run.
std::optional<int> answer(int argc, char* argv[]);

}  // namespace CommandLine

}  // namespace whiskerly
