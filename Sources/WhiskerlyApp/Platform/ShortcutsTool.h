#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <stop_token>

namespace whiskerly {

// What one run of a command gave back.
struct ToolRun {
    int status = 0;       // the exit status; -1 when the run was stopped
    QString output;       // standard output as UTF-8, invalid bytes as U+FFFD; empty when not drained in time
    bool timedOut = false;  // still running at the time limit (or stopped by its owner)

    bool operator==(const ToolRun&) const = default;
};

// The user's commands that switch desktop features for us (Do Not Disturb during focus), and
// the voice commands: list them, run one by name, install a bundled one.
class ShortcutsTool {
public:
    virtual ~ShortcutsTool() = default;

    // ["list"]: the installed names, one a line. ["run", name, args...]: runs that command with
    // the rest as its arguments. Blocking for up to about 12 s, so never on the main thread;
    // any number may run at once. No result when nothing could be started. A stop request ends
    // the run in progress at once (the caller is going away).
    virtual std::optional<ToolRun> run(const QStringList& arguments, std::stop_token stop) = 0;

    // Copies the command file `source` in as `name`, or as the next free numbered name when that
    // one is taken; never over an existing file. The name it got, or none (logged). Main thread.
    virtual std::optional<QString> install(const QString& source, const QString& name) = 0;
};

}  // namespace whiskerly
