#pragma once

#include "Intents/VoiceCommands.h"
#include "Platform/ResourceBundle.h"
#include "Platform/ShortcutsTool.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>

namespace whiskerly {

class SerialQueue;

enum class VoiceCommandAddError {
    // The application has no template of that command.
    notInApp,
    // Something of that name that is not a command is in the commands folder; left alone.
    inTheWay,
    // The folder could not be made or the file not written; nothing is left behind.
    writeFailed,
};

// Which of the ready-made voice commands are in the user's commands folder, and adding one.
// One instance, owned by the composition root. Public calls and the published values are
// main-thread only; each listing runs on the queue "voiceCommands" and comes back queued.
class VoiceCommandsModel final : public QObject {
    Q_OBJECT
public:
    struct Environment {
        // Lists the commands folder.
        std::unique_ptr<ShortcutsTool> tool;
        // The commands folder that `tool` lists; add() writes here and openShortcuts() opens it.
        QString folder;
        // Where the command templates are ("Shortcuts/Voice/<phrase>").
        std::optional<ResourceBundle> resources;
        // The absolute path of the running program, written into every added command.
        QString programPath;
        // Opens a folder in the desktop's file manager; false when nothing opened it.
        std::function<bool(const QUrl&)> openUrl;

        // The user's commands folder, this program and QDesktopServices.
        static Environment standard(std::optional<ResourceBundle> resources);
    };

    static inline const QString queueName = QStringLiteral("voiceCommands");
    // Replaced by the program's path, quoted for sh, in every added command.
    static inline const QByteArray programPlaceholder = QByteArrayLiteral("@MEWTIDE@");

    explicit VoiceCommandsModel(Environment environment, QObject* parent = nullptr);
    // A listing in progress is stopped; its result and every queued one are dropped.
    ~VoiceCommandsModel() override;

    // Lists the commands folder again; returns at once. `completion` runs on the main thread
    // after the published values changed, never once the model is gone. Calls are not merged:
    // each one lists, in call order.
    void refresh(std::function<void()> completion = {});

    // The phrases found by the last successful listing; kept when a listing fails.
    const std::set<QString>& installed() const { return installed_; }
    bool isInstalled(const QString& phrase) const { return installed_.contains(phrase); }
    bool listFailed() const { return listFailed_; }
    // Absent while the last listing failed.
    std::optional<int> addedCount() const;

    // Writes the command's template into the commands folder (made 0700) as a 0700 file named
    // exactly the phrase, with this program's path in it, then refreshes. Never replaces an
    // entry of that name: a command already there is left as it is.
    std::expected<void, VoiceCommandAddError> add(const VoiceCommands::Command& command);
    // Opens the commands folder, made first when missing; a failure is logged.
    void openShortcuts();

    const QString& folder() const { return folder_; }
    // The program path as sh reads it back: in single quotes, each ' written as '\''.
    static QByteArray shellQuoted(const QByteArray& path);

Q_SIGNALS:
    void installedChanged();
    void listFailedChanged();

private:
    void listed(const std::optional<ToolRun>& listing);
    bool makeFolder() const;

    std::unique_ptr<ShortcutsTool> tool_;
    QString folder_;
    std::optional<ResourceBundle> resources_;
    QString programPath_;
    std::function<bool(const QUrl&)> openUrl_;

    std::set<QString> installed_;
    bool listFailed_ = false;

    std::stop_source stopListing_;
    // Last, so that it goes first: no job outlives the tool it runs.
    std::unique_ptr<SerialQueue> queue_;
};

}  // namespace whiskerly
