/*
 * Finds out which Do Not Disturb commands are installed and runs them to switch it on and off. A
 * refresh lists the names on the serial queue and hands them to listed() on the main thread, which
 * picks the Focus command or an On/Off pair and stores the choice under the lock. Switches copy
 * that choice when their turn on the queue comes, run the command, then set or clear the mark that
 * the app switched it on. Until a listing succeeds, the current pair's names stand and no Focus
 * command is known.
 */
#include "Focus/DoNotDisturbController.h"

#include "Focus/FocusShortcut.h"
#include "Platform/CommandsFolderTool.h"
#include "Platform/Log.h"
#include "Platform/SerialQueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>
#include <set>

namespace whiskerly {

namespace {

QString quotedCommand(const QString& name) { return u'"' + name + u'"'; }

// The names of a listing, one a line: every kind of line break splits, blanks and tabs around a
// name are dropped.
std::vector<QString> listedCommandNames(const QString& output) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\n\v\f\r\u0085\u2028\u2029]"));
    // The set drops duplicates and keeps the names sorted, which the binary search in listed()
    // relies on: "b", " a " and "b" on three lines give a, b.
    std::set<QString> names;
    for (const QString& line : output.split(lineBreak, Qt::SkipEmptyParts)) {
        qsizetype start = 0;
        qsizetype end = line.size();
        while (start < end && (line[start] == u' ' || line[start] == u'\t')) ++start;
        while (end > start && (line[end - 1] == u' ' || line[end - 1] == u'\t')) --end;
        if (end > start) names.insert(line.mid(start, end - start));
    }
    return {names.begin(), names.end()};
}

}  // namespace

DoNotDisturbController::Environment DoNotDisturbController::Environment::standard(std::optional<ResourceBundle> resources) {
    Environment environment;
    environment.tool = std::make_unique<CommandsFolderTool>(CommandsFolderTool::standardFolder());
    environment.resources = std::move(resources);
    environment.runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // With no cache location the folder stays empty, so writeInput() gives up instead of using
    // "/Whiskerly/dnd" at the root.
    if (!cache.isEmpty()) environment.privateFolder = cache + QStringLiteral("/Whiskerly/dnd");
    return environment;
}

DoNotDisturbController::DoNotDisturbController(Environment environment, QObject* parent)
    : QObject(parent),
      tool_(std::move(environment.tool)),
      resources_(std::move(environment.resources)),
      runtimeFolder_(std::move(environment.runtimeFolder)),
      privateFolder_(std::move(environment.privateFolder)),
      queue_(std::make_unique<SerialQueue>(QStringLiteral("Whiskerly.dnd"))) {}

DoNotDisturbController::~DoNotDisturbController() {
    // The stop comes before the queue goes, so a command still running has been told to end by the
    // time the queue is taken down.
    stopRuns_.request_stop();
    queue_.reset();
}

void DoNotDisturbController::refresh(std::function<void(bool)> completion) {
    queue_->async([this, completion = std::move(completion)] {
        const auto listing = tool_->run({QStringLiteral("list")}, stopRuns_.get_token());
        // An empty listing is a listing: the user simply has no commands yet.
        std::optional<std::vector<QString>> names;
        // No result, a timeout or a non-zero status leaves `names` unset, which listed() takes as
        // a failed listing.
        if (listing && listing->status == 0 && !listing->timedOut) names = listedCommandNames(listing->output);
        // With `this` as the context, Qt drops the posted call if the controller is destroyed
        // first. listed() runs before the completion, so isReady_ is already the new value.
        QMetaObject::invokeMethod(
            this,
            [this, names = std::move(names), completion] {
                listed(names);
                if (completion) completion(isReady_);
            },
            Qt::QueuedConnection);
    });
}

void DoNotDisturbController::listed(const std::optional<std::vector<QString>>& names) {
    // A failed listing clears readiness but keeps the commands chosen earlier, so a switch-off can
    // still run the last one known.
    setListFailed(!names);
    if (!names) {
        qCCritical(Log::dnd) << "commands list failed";
        setReady(false);
        return;
    }
    const auto has = [&](const QString& name) { return std::ranges::binary_search(*names, name); };
    const std::optional<QString> focus = FocusShortcut::name(*names);
    // The legacy pair counts only when it is whole and the current pair is not. With both pairs
    // whole, or with neither, the current names are used.
    const bool legacy = !(has(pairOn) && has(pairOff)) && has(legacyPairOn) && has(legacyPairOff);
    {
        // The three names change under one lock, so a switch on the queue can't combine an old
        // Focus command with a new pair.
        QMutexLocker guard(&lock_);
        focusShortcut_ = focus;
        activeOn_ = legacy ? legacyPairOn : pairOn;
        activeOff_ = legacy ? legacyPairOff : pairOff;
    }
    const bool pairComplete = legacy || (has(pairOn) && has(pairOff));
    // A Focus command makes it ready with no update needed, a whole pair alone makes it ready with
    // an update offered, and half a pair gives neither.
    setReady(focus || pairComplete);
    setNeedsUpdate(!focus && pairComplete);
}

void DoNotDisturbController::turnOn(CurrentFocus currentFocus) {
    queue_->async([this, currentFocus] { switchOn(currentFocus); });
}

void DoNotDisturbController::turnOff() {
    queue_->async([this] {
        {
            // Tested when the job runs, not when it is queued, so a switch-off still waiting as
            // the quit begins is skipped too.
            QMutexLocker guard(&lock_);
            if (quitting_) return;  // the quit step switches off
        }
        runOff();
    });
}

void DoNotDisturbController::prepareForQuit() {
    {
        // Set before the last job is queued: switch-ons still waiting then return early instead of
        // running ahead of it or using up the wait.
        QMutexLocker guard(&lock_);
        quitting_ = true;
    }
    // Shared with the job, because the wait below may give up while the job still has to release
    // the semaphore.
    auto done = std::make_shared<QSemaphore>();
    // Both callbacks release, so the wait ends whichever of them the queue calls.
    queue_->async(
        [this, done] {
            runOff();
            done->release();
        },
        [done] { done->release(); });
    // tryAcquire() takes milliseconds: 2 seconds become 2000.
    if (!done->tryAcquire(1, int(quitWait * 1000)))
        qCWarning(Log::dnd) << "Quitting without waiting longer for Do Not Disturb to go off";
}

void DoNotDisturbController::switchOn(CurrentFocus currentFocus) {
    std::optional<QString> focus;
    QString on;
    {
        // The state is copied and the lock let go before the command runs; otherwise
        // turnedOnByApp() and focusShortcut() would block the main thread for the whole run.
        QMutexLocker guard(&lock_);
        if (quitting_) return;
        focus = focusShortcut_;
        on = activeOn_;
    }
    // `keep` sends "start" and `replace` sends "always". The pair's On command takes no input, so
    // there the choice has no effect.
    const RunResult result =
        focus ? runCommand(*focus, currentFocus == CurrentFocus::keep ? QStringLiteral("start") : QStringLiteral("always"))
              : runCommand(on, std::nullopt);
    // A run that timed out may have switched on: the next switch-off still runs.
    if (result != RunResult::failed) {
        QMutexLocker guard(&lock_);
        turnedOnByApp_ = true;
    }
}

void DoNotDisturbController::runOff() {
    std::optional<QString> focus;
    QString off;
    {
        QMutexLocker guard(&lock_);
        // Read on the queue, after switch-ons queued earlier have finished and left their mark.
        if (!turnedOnByApp_) return;
        // The command known now, which a refresh since switching on may have changed.
        focus = focusShortcut_;
        off = activeOff_;
    }
    const RunResult result = focus ? runCommand(*focus, QStringLiteral("end")) : runCommand(off, std::nullopt);
    // After a failure the mark stays, and the next switch-off tries again.
    if (result == RunResult::ok) {
        QMutexLocker guard(&lock_);
        turnedOnByApp_ = false;
    }
}

DoNotDisturbController::RunResult DoNotDisturbController::runCommand(const QString& name,
                                                                     const std::optional<QString>& input) {
    QStringList arguments{QStringLiteral("run"), name};
    // Removed when the run is over.
    std::unique_ptr<QTemporaryFile> inputFile;
    // QTemporaryFile deletes its file when destroyed, so the pointer is declared outside this
    // block; inside it the file would be gone before the command could read it.
    if (input) {
        inputFile = writeInput(*input);
        if (!inputFile) {
            report(QStringLiteral("Could not prepare the %1 shortcut.").arg(quotedCommand(name)));
            return RunResult::failed;
        }
        arguments << QStringLiteral("--input-path") << inputFile->fileName();
    }
    const auto result = tool_->run(arguments, stopRuns_.get_token());
    if (!result) {
        report(QStringLiteral("Could not run the %1 shortcut.").arg(quotedCommand(name)));
        return RunResult::failed;
    }
    if (result->timedOut) {
        report(QStringLiteral("The %1 shortcut took too long.").arg(quotedCommand(name)));
        return RunResult::timedOut;
    }
    if (result->status == 0) {
        // A successful run clears an earlier error, posted because this code runs on the queue.
        QMetaObject::invokeMethod(this, [this] { setLastError(std::nullopt); }, Qt::QueuedConnection);
        return RunResult::ok;
    }
    qCCritical(Log::dnd).noquote() << "command run" << name << "exited" << result->status;
    report(QStringLiteral("Do Not Disturb could not be switched. Check the %1 shortcut in your commands folder.")
               .arg(quotedCommand(name)));
    return RunResult::failed;
}

std::unique_ptr<QTemporaryFile> DoNotDisturbController::writeInput(const QString& input) const {
    QString folder = runtimeFolder_;
    // The fallback also applies when the runtime folder is named but doesn't exist. Permissions
    // are set on each use, so a private folder that already exists is narrowed again.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = privateFolder_;
        if (folder.isEmpty() || !QDir().mkpath(folder) ||
            !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return nullptr;
    }
    // A new file for each run, readable by the user alone (0600).
    auto file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/mewtide-focus-input-XXXXXX"));
    // "start" becomes 6 bytes with its line end. A short write or a failed flush means no file,
    // and runCommand() then reports it without running the command.
    const QByteArray bytes = input.toUtf8() + '\n';
    if (!file->open() || file->write(bytes) != bytes.size() || !file->flush()) return nullptr;
    // Closing keeps the file on disk under its name; it goes with the returned object, which the
    // caller must hold.
    file->close();
    return file;
}

void DoNotDisturbController::report(const QString& message) {
    qCCritical(Log::dnd).noquote() << message;
    // On the main thread the error is set before this returns, so setUp() leaves lastError up to
    // date for its caller.
    if (QThread::currentThread() == thread())
        setLastError(message);
    else
        QMetaObject::invokeMethod(this, [this, message] { setLastError(message); }, Qt::QueuedConnection);
}

void DoNotDisturbController::setUp() {
    QString source;
    if (resources_) {
        source = resources_->path(QStringLiteral("Resources/Shortcuts/") + bundledName);
        // The second place is tried only when the first gives an empty path; if both do, the
        // outcome is the same as without resources.
        if (source.isEmpty()) source = resources_->path(QStringLiteral("Shortcuts/") + bundledName);
    }
    if (source.isEmpty()) {
        report(QStringLiteral("Could not find the Mewtide Focus file in the app."));
        return;
    }
    const auto name = tool_->install(source, bundledName);
    if (!name) {
        report(QStringLiteral("Could not open Mewtide Focus."));
        return;
    }
    // Carries the name the tool returned, not `bundledName`. Readiness doesn't change here; that
    // takes a refresh().
    Q_EMIT installed(*name);
}

QString DoNotDisturbController::modeDescription() const {
    // Asked before isReady_, so a Focus command kept through a failed listing is still named here
    // while isReady_ is false.
    if (const auto focus = focusShortcut()) return quotedCommand(*focus) + QStringLiteral(" (keeps your Focus)");
    if (isReady_) return QStringLiteral("On/Off pair (always switches)");
    return QStringLiteral("not set up");
}

bool DoNotDisturbController::turnedOnByApp() const {
    QMutexLocker guard(&lock_);
    return turnedOnByApp_;
}

std::optional<QString> DoNotDisturbController::focusShortcut() const {
    QMutexLocker guard(&lock_);
    return focusShortcut_;
}

void DoNotDisturbController::setLastError(const std::optional<QString>& message) {
    // The signal goes out only on a real change: the same message twice in a row is announced
    // once. The setters below follow the same rule.
    if (lastError_ == message) return;
    lastError_ = message;
    Q_EMIT lastErrorChanged();
}

void DoNotDisturbController::setReady(bool ready) {
    if (isReady_ == ready) return;
    isReady_ = ready;
    Q_EMIT isReadyChanged();
}

void DoNotDisturbController::setNeedsUpdate(bool needsUpdate) {
    if (needsUpdate_ == needsUpdate) return;
    needsUpdate_ = needsUpdate;
    Q_EMIT needsUpdateChanged();
}

void DoNotDisturbController::setListFailed(bool failed) {
    if (listFailed_ == failed) return;
    listFailed_ = failed;
    Q_EMIT listFailedChanged();
}

}  // namespace whiskerly
