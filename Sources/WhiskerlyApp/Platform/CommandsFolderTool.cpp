/*
 * Runs the executables of one folder on request and copies new ones into it. A request is an
 * argument list: run() sends "list" to a folder scan and "run" to a launch, and both apply the
 * same name and file rules, so what is listed is what may be started. A launch puts the command in
 * a process group of its own, hands its output pipe to a detached thread, then waits in short
 * slices for the end, a deadline or a stop request. install() writes under a temporary name and
 * renames, so a half-written command never gets a final name.
 */
#include "Platform/CommandsFolderTool.h"

#include "Platform/DataFolder.h"
#include "Platform/Log.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace whiskerly {

namespace {

// Waits are cut into slices this long so that a stop request is seen at once.
constexpr int commandWaitSlice = 20;
// Numbered names tried by install() before it gives up.
constexpr int mostInstalledCopies = 1000;

// Drops any fraction of a millisecond: 0.25 gives 250, 0.0015 gives 1.
int commandMilliseconds(double seconds) { return int(seconds * 1000); }

// Without a slash, "." or "..", a name cannot lead out of the folder. Control characters and line
// separators are refused because list() joins names with newlines, so a name holding one would
// read as two.
bool isCommandName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/')) return false;
    return std::ranges::none_of(name, [](QChar c) {
        const auto category = c.category();
        return category == QChar::Other_Control || category == QChar::Separator_Line ||
               category == QChar::Separator_Paragraph;
    });
}

// The file rules of a command, on what `status` describes (links followed).
bool isCommandFile(const struct stat& status) {
    // The effective user must own the file and be able to execute it, and neither group nor others
    // may write it: 0755 passes, 0775 fails. As links are followed, a link to another user's
    // program fails too.
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & S_IXUSR) &&
           !(status.st_mode & (S_IWGRP | S_IWOTH));
}

// The command's output, read to its end by a thread of its own so that a command printing more
// than a pipe holds never stalls; the caller takes it only if it came in time.
struct CommandOutput {
    QMutex lock;
    QByteArray bytes;
    QSemaphore done;
};

// Owns readEnd and closes it. End of file comes only when every copy of the writing end is closed,
// including those inherited by the command's own children, so this can outlast both the command
// and execute(); the shared pointer keeps the buffer alive until then.
void drainCommandOutput(int readEnd, std::shared_ptr<CommandOutput> output) {
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t count = ::read(readEnd, chunk, sizeof chunk);
        if (count > 0)
            bytes.append(chunk, count);
        else if (count < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    ::close(readEnd);
    {
        QMutexLocker guard(&output->lock);
        output->bytes = std::move(bytes);
    }
    // Released only after the bytes are stored, so whoever acquires it finds the whole output.
    output->done.release();
}

// The command runs as the leader of its own group, so its children go with it.
void signalCommandGroup(qint64 leader, int signal) {
    // Zero must not get through: kill() with 0 signals the caller's own process group.
    if (leader <= 0) return;
    // A negative id addresses the whole group. If that fails, the process alone is signalled.
    if (::kill(-pid_t(leader), signal) != 0) ::kill(pid_t(leader), signal);
}

}  // namespace

CommandsFolderTool::CommandsFolderTool(QString folder, CommandRunLimits limits)
    : folder_(std::move(folder)), limits_(limits) {}

QString CommandsFolderTool::standardFolder() { return dataFolder() + QStringLiteral("/Shortcuts"); }

bool CommandsFolderTool::isCommandAt(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && isCommandFile(status);
}

std::optional<ToolRun> CommandsFolderTool::run(const QStringList& arguments, std::stop_token stop) {
    if (arguments == QStringList{QStringLiteral("list")}) return list();
    if (arguments.size() >= 2 && arguments.front() == u"run") return execute(arguments[1], arguments.mid(2), stop);
    qCWarning(Log::dnd).noquote() << "Unknown command request:" << arguments.value(0);
    return std::nullopt;
}

std::optional<ToolRun> CommandsFolderTool::list() const {
    const QByteArray path = QFile::encodeName(folder_);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0) {
        // A folder that does not exist yet counts as an empty list, not as a failure.
        if (errno == ENOENT) return ToolRun{0, {}, false};
        qCWarning(Log::dnd).noquote() << "Cannot read the commands folder:" << qt_error_string(errno);
        return std::nullopt;
    }
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() || (status.st_mode & S_IWOTH)) {
        qCWarning(Log::dnd) << "The commands folder is not used: it is not a folder of the user's that only they can write";
        return std::nullopt;
    }
    DIR* folder = ::opendir(path.constData());
    if (!folder) {
        qCWarning(Log::dnd).noquote() << "Cannot read the commands folder:" << qt_error_string(errno);
        return std::nullopt;
    }
    QStringList names;
    while (const dirent* entry = ::readdir(folder)) {
        const QString name = QFile::decodeName(entry->d_name);
        struct stat file {};
        // The zero flag makes fstatat follow links, as the stat() in execute() does.
        if (isCommandName(name) && ::fstatat(::dirfd(folder), entry->d_name, &file, 0) == 0 && isCommandFile(file))
            names.append(name);
    }
    ::closedir(folder);
    // readdir() promises no order, so sorting keeps the list the same from call to call.
    names.sort();
    return ToolRun{0, names.join(u'\n'), false};
}

std::optional<ToolRun> CommandsFolderTool::execute(const QString& name, const QStringList& arguments,
                                                   std::stop_token stop) const {
    const QString path = folder_ + u'/' + name;
    struct stat status {};
    // The name is checked first, so a path leading out of the folder is never even looked up.
    if (!isCommandName(name) || ::stat(QFile::encodeName(path).constData(), &status) != 0 || !isCommandFile(status)) {
        qCWarning(Log::dnd) << "Not running" << name << "- it is not a command of the commands folder";
        return std::nullopt;
    }
    if (stop.stop_requested()) return std::nullopt;

    int pipeEnds[2];
    // Close-on-exec keeps both ends out of other programs this process starts; a stray writing end
    // there would hold off end of file. The copy dup2 makes in the child does not carry the flag.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        qCCritical(Log::dnd).noquote() << "Could not launch" << name << ":" << qt_error_string(errno);
        return std::nullopt;
    }
    const int readEnd = pipeEnds[0];
    const int writeEnd = pipeEnds[1];
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child before exec: only async-signal-safe calls. Standard output becomes our
    // pipe, whose reading end closes on exec.
    process.setChildProcessModifier([writeEnd] {
        ::dup2(writeEnd, STDOUT_FILENO);
        ::setpgid(0, 0);
    });
    process.start();
    ::close(writeEnd);
    // No reader thread exists yet, so a failed launch has to close the reading end here.
    if (!process.waitForStarted(-1)) {
        ::close(readEnd);
        qCCritical(Log::dnd).noquote() << "Could not launch" << name << ":" << process.errorString();
        return std::nullopt;
    }
    // Kept now because processId() returns 0 once the process has ended.
    const qint64 group = process.processId();
    auto output = std::make_shared<CommandOutput>();
    // Detached, since joining could block for as long as a background child holds the pipe open.
    std::thread(drainCommandOutput, readEnd, output).detach();

    // True once the command has ended; false at the deadline or on a stop request.
    const auto awaitEnd = [&](QDeadlineTimer deadline) {
        while (process.state() != QProcess::NotRunning) {
            if (stop.stop_requested() || deadline.hasExpired()) return false;
            process.waitForFinished(int(std::min<qint64>(commandWaitSlice, deadline.remainingTime())));
        }
        return true;
    };
    if (!awaitEnd(QDeadlineTimer(commandMilliseconds(limits_.run)))) {
        // A stop request skips SIGTERM and its grace period and goes straight to SIGKILL below.
        // One that arrives during the grace period cuts it short in the same way.
        if (stop.stop_requested()) {
            qCInfo(Log::dnd).noquote() << "Stopping" << name << "- its caller is going";
        } else {
            signalCommandGroup(group, SIGTERM);
            qCCritical(Log::dnd).noquote() << "Command" << (QStringList{QStringLiteral("run"), name} + arguments).join(u' ')
                                           << "timed out";
            awaitEnd(QDeadlineTimer(commandMilliseconds(limits_.kill)));
        }
        if (process.state() != QProcess::NotRunning) {
            signalCommandGroup(group, SIGKILL);
            process.waitForFinished(commandMilliseconds(limits_.kill));
        }
        return ToolRun{-1, {}, true};
    }

    // A crashed command reports its signal's number, which is never 0.
    const int exitStatus = process.exitCode();
    // The command has ended, but a child it left behind may still hold the pipe, so the wait for
    // end of file has its own limit.
    const QDeadlineTimer outputDeadline(commandMilliseconds(limits_.output));
    bool drained = false;
    while (!(drained = output->done.tryAcquire(1, int(std::min<qint64>(commandWaitSlice, outputDeadline.remainingTime()))))) {
        if (stop.stop_requested() || outputDeadline.hasExpired()) break;
    }
    // Late output is given up, while the exit status is still reported.
    if (!drained) return ToolRun{exitStatus, {}, false};
    QMutexLocker guard(&output->lock);
    return ToolRun{exitStatus, QString::fromUtf8(output->bytes), false};
}

std::optional<QString> CommandsFolderTool::install(const QString& source, const QString& name) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        qCWarning(Log::dnd).noquote() << "Could not read the command to install:" << input.errorString();
        return std::nullopt;
    }
    const QByteArray content = input.readAll();
    constexpr auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!QDir().mkpath(folder_) || !QFile::setPermissions(folder_, ownerOnly)) {
        qCWarning(Log::dnd) << "Could not make the commands folder";
        return std::nullopt;
    }
    // Made in the same folder because a rename cannot cross file systems. On every failing return
    // the destructor removes it.
    QTemporaryFile partial(folder_ + QStringLiteral("/.partial-XXXXXX"));
    // Flushing brings out errors of the buffered write before the file gets its final name.
    if (!partial.open() || partial.write(content) != content.size() || !partial.flush() ||
        !partial.setPermissions(ownerOnly)) {
        qCWarning(Log::dnd).noquote() << "Could not write the command:" << partial.errorString();
        return std::nullopt;
    }
    partial.close();
    const QByteArray from = QFile::encodeName(partial.fileName());
    // With "Focus" and "Focus 2" taken, the third pass tries "Focus 3".
    for (int copy = 1; copy <= mostInstalledCopies; ++copy) {
        const QString candidate = copy == 1 ? name : QStringLiteral("%1 %2").arg(name).arg(copy);
        const QByteArray to = QFile::encodeName(folder_ + u'/' + candidate);
        // RENAME_NOREPLACE makes the test for a free name and the rename one step, so a file
        // created meanwhile is never overwritten.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
            partial.setAutoRemove(false);
            qCInfo(Log::dnd).noquote() << "Installed the command" << candidate;
            return candidate;
        }
        // Only a taken name is worth another number; other errors end the attempt.
        if (errno != EEXIST) {
            qCWarning(Log::dnd).noquote() << "Could not install the command:" << qt_error_string(errno);
            return std::nullopt;
        }
    }
    qCWarning(Log::dnd) << "Could not install the command: every name is taken";
    return std::nullopt;
}

}  // namespace whiskerly
