#pragma once

#include "Platform/SessionEvents.h"

#include <QDBusConnection>
#include <QString>

class QDBusMessage;
class OrgFreedesktopDBusPropertiesInterface;
class OrgFreedesktopScreenSaverInterface;
class OrgGnomeScreenSaverInterface;
class OrgFreedesktopLogin1ManagerInterface;

namespace whiskerly {

class DBusNameOwner;

// logind on the system bus (PrepareForSleep, PrepareForShutdown; our session's Active and LockedHint) and the
// screen savers on the session bus (org.freedesktop.ScreenSaver, then GNOME's
// org.gnome.ScreenSaver). Each signal is accepted only from the current owner of its service's
// well-known name.
class DBusSessionEvents final : public SessionEvents {
    Q_OBJECT
public:
    static inline const QString login1Name = QStringLiteral("org.freedesktop.login1");
    static inline const QString screenSaverName = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString gnomeScreenSaverName = QStringLiteral("org.gnome.ScreenSaver");

    DBusSessionEvents(QDBusConnection systemBus, QDBusConnection sessionBus, int callTimeoutMs = 5000,
                      QObject* parent = nullptr);
    ~DBusSessionEvents() override;

    std::optional<bool> sessionLocked() override;
    std::optional<bool> lastKnownLocked() const override;

    // The logind session followed, once found (tests, logs).
    const QString& sessionPath() const { return sessionPath_; }

private Q_SLOTS:
    void prepareForSleep(const QDBusMessage& message);
    void prepareForShutdown(const QDBusMessage& message);
    void sessionPropertiesChanged(const QDBusMessage& message);
    void screenSaverActiveChanged(const QDBusMessage& message);

private:
    void findSession(const QString& sessionID, bool fallBackToAuto);
    void followSession(const QString& path);
    void readSessionState();
    void readScreenSaverState();
    enum class Announce { ifChanged, ifKnownAndChanged };
    void applySessionProperties(const QVariantMap& properties, Announce announce);

    QDBusConnection system_;
    QDBusConnection session_;
    int callTimeoutMs_;
    DBusNameOwner* login1Owner_ = nullptr;
    DBusNameOwner* screenSaverOwner_ = nullptr;
    DBusNameOwner* gnomeScreenSaverOwner_ = nullptr;
    OrgFreedesktopDBusPropertiesInterface* sessionProperties_ = nullptr;
    OrgFreedesktopLogin1ManagerInterface* login1_ = nullptr;
    OrgFreedesktopScreenSaverInterface* screenSaver_ = nullptr;
    OrgGnomeScreenSaverInterface* gnomeScreenSaver_ = nullptr;
    QString sessionPath_;
    std::optional<bool> active_;
    std::optional<bool> lockedHint_;
    std::optional<bool> screenSaverActive_;
    bool readingSession_ = false;
    bool readingScreenSaver_ = false;
};

}  // namespace whiskerly
