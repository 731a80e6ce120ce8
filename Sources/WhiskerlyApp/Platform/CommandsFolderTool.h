#pragma once

#include "Platform/ShortcutsTool.h"

namespace whiskerly {

// How long one command may take.
struct CommandRunLimits {
    double run = 10;     // then it is asked to terminate
    double kill = 1;     // after the request to terminate, then it is killed
    double output = 2;   // for its output once it has ended

    bool operator==(const CommandRunLimits&) const = default;
};

// The user's commands folder ($XDG_DATA_HOME/Whiskerly/Shortcuts). A command is a regular file
// there (links followed) that is the user's, executable, not writable by group or others, and
// whose name has no line break or control character; nothing else is listed or run. A command
// runs in a process group of its own, with its arguments as given (no shell), no input and its
// error output discarded; at its limits the whole group is terminated, then killed.
class CommandsFolderTool final : public ShortcutsTool {
public:
    explicit CommandsFolderTool(QString folder, CommandRunLimits limits = {});

    static QString standardFolder();
    // Whether `path` is a file the rules above take as a command (its name aside).
    static bool isCommandAt(const QString& path);
    const QString& folder() const { return folder_; }

    // "list" runs nothing: (0, the names sorted and joined by "\n", false); no folder is an empty
    // list; a folder that is not the user's, that others can write or that cannot be read gives
    // no result. "run NAME ...": no result unless NAME is a command as above.
    std::optional<ToolRun> run(const QStringList& arguments, std::stop_token stop) override;
    // The folder is made (0700) when missing; the command is written beside its final name and
    // renamed into place as 0700, never over another file.
    std::optional<QString> install(const QString& source, const QString& name) override;

private:
    std::optional<ToolRun> list() const;
    std::optional<ToolRun> execute(const QString& name, const QStringList& arguments, std::stop_token stop) const;

    QString folder_;
    CommandRunLimits limits_;
};

}  // namespace whiskerly
