#pragma once

#include "Platform/ResourceBundle.h"
#include "Platform/ShortcutsTool.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

class QTemporaryFile;

namespace whiskerly {

class SerialQueue;

// Whether switching on keeps a Do Not Disturb (a Focus) the user already has on.
enum class CurrentFocus { keep, replace };

// Switches the desktop's Do Not Disturb during focus through a command of the user's commands
// folder: the Focus command ("Mewtide Focus", its older names or a numbered copy) with the
// input "start", "always" or "end", else an installed On/Off pair. It switches off only what it
// switched on. Every command runs on the queue "Whiskerly.dnd"; the published values change on
// the main thread. Public calls are main-thread only and return at once, except
// prepareForQuit(), which waits at most `quitWait`.
class DoNotDisturbController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isReady READ isReady NOTIFY isReadyChanged)
    Q_PROPERTY(bool needsUpdate READ needsUpdate NOTIFY needsUpdateChanged)
    Q_PROPERTY(std::optional<QString> lastError READ lastError WRITE setLastError NOTIFY lastErrorChanged)
    Q_PROPERTY(bool listFailed READ listFailed NOTIFY listFailedChanged)
public:
    struct Environment {
        std::unique_ptr<ShortcutsTool> tool;
        // Where setUp() finds the bundled command.
        std::optional<ResourceBundle> resources;
        // Each run's input file goes here ($XDG_RUNTIME_DIR), or, without it, into
        // `privateFolder`, which is made for the user alone (0700). Neither: no input, message 1.
        QString runtimeFolder;
        QString privateFolder;

        // The commands folder, $XDG_RUNTIME_DIR and a folder in the cache.
        static Environment standard(std::optional<ResourceBundle> resources);
    };

    static constexpr double quitWait = 2;
    static inline const QString bundledName = QStringLiteral("Mewtide Focus");
    static inline const QString pairOn = QStringLiteral("Mewtide DND On");
    static inline const QString pairOff = QStringLiteral("Mewtide DND Off");
    static inline const QString legacyPairOn = QStringLiteral("Whiskerly DND On");
    static inline const QString legacyPairOff = QStringLiteral("Whiskerly DND Off");

    explicit DoNotDisturbController(Environment environment, QObject* parent = nullptr);
    // Queued runs are dropped and a running command is killed: going away never waits for one.
    ~DoNotDisturbController() override;

    // Lists the installed commands, publishes what they allow and then calls `completion`, if
    // any, with isReady(). Nothing is called once the controller is gone.
    void refresh(std::function<void(bool isReady)> completion = {});
    void turnOn(CurrentFocus currentFocus);
    // Switches off only when this controller switched on.
    void turnOff();
    // Nothing is switched on after this; the last switch-off is queued and awaited at most
    // `quitWait` seconds.
    void prepareForQuit();
    // Installs the bundled Focus command into the commands folder; `installed` tells of success,
    // `lastError` of a failure.
    void setUp();

    bool isReady() const { return isReady_; }
    // A complete On/Off pair but no Focus command: the Focus page offers the update.
    bool needsUpdate() const { return needsUpdate_; }
    const std::optional<QString>& lastError() const { return lastError_; }
    void setLastError(const std::optional<QString>& message);
    // The last listing failed, so readiness is unknown.
    bool listFailed() const { return listFailed_; }

    // For the diagnostics report.
    QString modeDescription() const;
    bool turnedOnByApp() const;
    std::optional<QString> focusShortcut() const;

Q_SIGNALS:
    void isReadyChanged();
    void needsUpdateChanged();
    void lastErrorChanged();
    void listFailedChanged();
    void installed(const QString& name);

private:
    enum class RunResult { ok, failed, timedOut };

    // On the queue.
    RunResult runCommand(const QString& name, const std::optional<QString>& input);
    void switchOn(CurrentFocus currentFocus);
    void runOff();
    std::unique_ptr<QTemporaryFile> writeInput(const QString& input) const;
    // Any thread: logs `message` and publishes it as lastError on the main thread.
    void report(const QString& message);

    // Main thread.
    void listed(const std::optional<std::vector<QString>>& names);
    void setReady(bool ready);
    void setNeedsUpdate(bool needsUpdate);
    void setListFailed(bool failed);

    std::unique_ptr<ShortcutsTool> tool_;
    std::optional<ResourceBundle> resources_;
    QString runtimeFolder_;
    QString privateFolder_;

    bool isReady_ = false;
    bool needsUpdate_ = false;
    std::optional<QString> lastError_;
    bool listFailed_ = false;

    // Shared by the main thread and the queue; held only to read or write one of them.
    mutable QMutex lock_;
    bool turnedOnByApp_ = false;
    bool quitting_ = false;
    std::optional<QString> focusShortcut_;
    QString activeOn_ = pairOn;
    QString activeOff_ = pairOff;

    std::stop_source stopRuns_;
    // Last, so that it goes first: no queued work outlives the fields above.
    std::unique_ptr<SerialQueue> queue_;
};

}  // namespace whiskerly
