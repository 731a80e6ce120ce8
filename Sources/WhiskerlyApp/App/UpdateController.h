#pragma once

#include "App/UpdateConfiguration.h"
#include "App/UpdateFeed.h"
#include "Platform/Date.h"
#include "Theme/AppDialogs.h"
#include "Theme/ThemedDialog.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace whiskerly {

class Clock;
class UpdateChecker;
class UserDefaults;

// Looks for new versions of the application: with a configured feed and key it owns an
// updater (the checker, its network access and its one timer) that fetches the signed feed,
// compares versions and offers the download page in a themed dialog. Without one it holds no
// network object, timer or thread, and a requested check explains that updates are off.
// Installing is the package manager's job. Main thread only.
class UpdateController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates WRITE
                   setAutomaticallyChecksForUpdates NOTIFY automaticallyChecksForUpdatesChanged)

public:
    // The defaults keys the updater keeps its own state under.
    static inline const QString automaticChecksKey = QStringLiteral("updates.automaticChecks");
    static inline const QString lastCheckKey = QStringLiteral("updates.lastCheck");

    struct Environment {
        // Holds the automatic-checks switch and the last check's time. Must outlive the controller.
        UserDefaults* defaults = nullptr;
        // Wall time for the last check and the next one. Must outlive the controller.
        const Clock* clock = nullptr;
        // Shows a dialog; ThemedDialogWindow::show when unset.
        std::function<void(ThemedDialog)> showDialog;
        // Opens the download page; the user's browser when unset.
        AppDialogs::UrlOpener openPage;
        // How long a feed download may stay silent before it is given up.
        int transferTimeoutMs = 15'000;
        // The first automatic check comes no earlier than this after creation.
        int launchDelayMs = 60'000;
    };

    UpdateController(UpdateConfiguration configuration, Environment environment, QObject* parent = nullptr);
    ~UpdateController() override;

    const UpdateConfiguration& configuration() const { return configuration_; }
    // True exactly when the configuration was enabled and its key is 32 bytes of Base64.
    bool hasUpdater() const { return checker_ != nullptr; }

    // Whether a check can start now: an updater that is not checking already. Starts false;
    // the first value arrives on the next turn of the event loop.
    bool canCheckForUpdates() const { return canCheck_; }
    // A user-requested check: says what it found (a newer version, up to date, or why it could
    // not check); without an updater the "Updates aren't on yet" dialog.
    void checkForUpdates();

    // The updater's own switch (default on); false and unchangeable without an updater.
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);

    // The "Updates" line of the diagnostics report: "on (host <host>, automatic checks on|off)"
    // or "off".
    QString diagnosticsValue() const;

signals:
    void canCheckForUpdatesChanged(bool canCheck);
    void automaticallyChecksForUpdatesChanged(bool on);

private:
    enum class CheckKind { automatic, requested };
    void runCheck(CheckKind kind);
    void checkFinished(const std::expected<UpdateFeed, QString>& result);
    void setCanCheck(bool canCheck);
    void scheduleAutomaticCheck();
    void showDialog(ThemedDialog dialog) const;

    UpdateConfiguration configuration_;
    Environment environment_;
    std::unique_ptr<UpdateChecker> checker_;
    QElapsedTimer launched_;
    // The end of this launch's last check, successful or not.
    std::optional<Date> lastAttempt_;
    bool canCheck_ = false;
    bool requestedWhileChecking_ = false;
};

}  // namespace whiskerly
