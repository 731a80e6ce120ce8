/*
 * Keeps the set of voice commands found in a folder and adds new ones from templates. refresh()
 * runs the listing tool on the serial queue and posts the result back to the model's thread, where
 * listed() updates the stored state and signals just what changed. add() does its file work on the
 * caller's thread and leaves the stored set alone; it asks for a refresh, so the set changes with
 * a later listing. The folder is made when add() or openShortcuts() first needs it.
 */
#include "Intents/VoiceCommandsModel.h"

#include "Platform/CommandsFolderTool.h"
#include "Platform/Log.h"
#include "Platform/SerialQueue.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <sys/stat.h>

namespace whiskerly {

namespace {

// Used for the folder as well as the files: the execute bit lets the owner enter the one and run
// the other.
constexpr auto voiceCommandMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

}  // namespace

// The tool gets the same folder that add() writes to; with two different ones an added command
// would not show up in a listing.
VoiceCommandsModel::Environment VoiceCommandsModel::Environment::standard(std::optional<ResourceBundle> resources) {
    Environment environment;
    environment.folder = CommandsFolderTool::standardFolder();
    environment.tool = std::make_unique<CommandsFolderTool>(environment.folder);
    environment.resources = std::move(resources);
    environment.programPath = QCoreApplication::applicationFilePath();
    environment.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return environment;
}

VoiceCommandsModel::VoiceCommandsModel(Environment environment, QObject* parent)
    : QObject(parent),
      tool_(std::move(environment.tool)),
      folder_(std::move(environment.folder)),
      resources_(std::move(environment.resources)),
      programPath_(std::move(environment.programPath)),
      openUrl_(std::move(environment.openUrl)),
      queue_(std::make_unique<SerialQueue>(queueName)) {}

// The stop is requested before the queue goes, so that a listing still running hears of it. Jobs
// reach tool_ through `this`, so the queue must go while the other members are alive.
VoiceCommandsModel::~VoiceCommandsModel() {
    stopListing_.request_stop();
    queue_.reset();
}

void VoiceCommandsModel::refresh(std::function<void()> completion) {
    queue_->async([this, completion = std::move(completion)] {
        // Without a tool the result is empty, which listed() counts as a failed listing.
        auto listing = tool_ ? tool_->run({QStringLiteral("list")}, stopListing_.get_token()) : std::nullopt;
        // Queued to the model: once it is gone Qt drops the call, completion and all.
        QMetaObject::invokeMethod(
            this,
            [this, listing = std::move(listing), completion] {
                listed(listing);
                if (completion) completion();
            },
            Qt::QueuedConnection);
    });
}

void VoiceCommandsModel::listed(const std::optional<ToolRun>& listing) {
    const bool failed = !listing || listing->status != 0 || listing->timedOut;
    if (failed) {
        qCCritical(Log::siri) << "Voice commands: commands list failed";
    } else if (auto found = VoiceCommands::installed(listing->output); found != installed_) {
        installed_ = std::move(found);
        Q_EMIT installedChanged();
    }
    // Compared on its own, since either value can change alone: when a good listing finds the same
    // three phrases as before a failure, this is the one signal sent, and addedCount() goes from
    // absent to 3.
    if (failed != listFailed_) {
        listFailed_ = failed;
        Q_EMIT listFailedChanged();
    }
}

std::optional<int> VoiceCommandsModel::addedCount() const {
    if (listFailed_) return std::nullopt;
    return int(installed_.size());
}

// Within single quotes sh takes everything literally but the quote itself, so each one closes the
// string, adds an escaped quote and opens it again: /opt/it's becomes '/opt/it'\''s'.
QByteArray VoiceCommandsModel::shellQuoted(const QByteArray& path) {
    QByteArray quoted = path;
    quoted.replace('\'', QByteArrayLiteral("'\\''"));
    return '\'' + quoted + '\'';
}

// A folder that exists keeps its permissions; parents that mkpath() creates on the way are not set
// to 0700 either.
bool VoiceCommandsModel::makeFolder() const {
    if (QDir(folder_).exists()) return true;
    return QDir().mkpath(folder_) && QFile::setPermissions(folder_, voiceCommandMode);
}

std::expected<void, VoiceCommandAddError> VoiceCommandsModel::add(const VoiceCommands::Command& command) {
    const QString& phrase = command.phrase;
    QString source;
    if (resources_) {
        source = resources_->path(QStringLiteral("Resources/Shortcuts/Voice/") + phrase);
        if (source.isEmpty()) source = resources_->path(QStringLiteral("Shortcuts/Voice/") + phrase);
    }
    QFile input(source);
    if (source.isEmpty() || !input.open(QIODevice::ReadOnly)) {
        qCCritical(Log::siri).noquote() << QStringLiteral("Voice commands: %1 not in the app").arg(Log::pub(phrase));
        return std::unexpected(VoiceCommandAddError::notInApp);
    }
    const auto couldNotAdd = [&](const QString& why) {
        qCCritical(Log::siri).noquote() << QStringLiteral("Voice commands: could not add %1: %2").arg(Log::pub(phrase), why);
        return std::unexpected(VoiceCommandAddError::writeFailed);
    };

    const QString target = folder_ + u'/' + phrase;
    struct stat entry {};
    // lstat() looks at the entry itself, not at what a link points to, so even a dangling link
    // counts as taken.
    if (::lstat(QFile::encodeName(target).constData(), &entry) == 0) {
        if (CommandsFolderTool::isCommandAt(target)) {
            // Added before (or by hand): the user's file stays as it is.
            qCInfo(Log::siri).noquote() << QStringLiteral("Voice commands: %1 is there already").arg(Log::pub(phrase));
            refresh();
            return {};
        }
        qCWarning(Log::siri).noquote() << QStringLiteral("Voice commands: %1 is in the way").arg(Log::pub(phrase));
        return std::unexpected(VoiceCommandAddError::inTheWay);
    }
    // ENOENT means the name is free or the folder is still missing, which makeFolder() handles
    // next. After another error, such as EACCES, it is unknown what is there, so nothing is
    // written.
    if (errno != ENOENT) return couldNotAdd(qt_error_string(errno));
    if (!makeFolder()) return couldNotAdd(QStringLiteral("the commands folder could not be made"));

    QByteArray content = input.readAll();
    content.replace(programPlaceholder, shellQuoted(QFile::encodeName(programPath_)));
    QSaveFile output(target);
    // QSaveFile puts the file in place at commit(), so a failure before that leaves no
    // half-written command. Permissions are set first, so the command is executable as soon as it
    // appears.
    if (!output.open(QIODevice::WriteOnly) || output.write(content) != content.size() ||
        !output.setPermissions(voiceCommandMode) || !output.commit())
        return couldNotAdd(output.errorString());
    qCInfo(Log::siri).noquote() << QStringLiteral("Voice commands: added %1").arg(Log::pub(phrase));
    // The listing is still to come, so isInstalled() can be false for the new phrase when add()
    // returns.
    refresh();
    return {};
}

void VoiceCommandsModel::openShortcuts() {
    if (!makeFolder()) {
        qCWarning(Log::siri) << "Voice commands: the commands folder could not be made";
        return;
    }
    if (!openUrl_ || !openUrl_(QUrl::fromLocalFile(folder_)))
        qCWarning(Log::siri) << "Voice commands: nothing opened the commands folder";
}

}  // namespace whiskerly
