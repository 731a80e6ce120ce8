#pragma once

#include "Platform/NotificationCenter.h"

#include <QDBusConnection>
#include <map>
#include <set>

class OrgFreedesktopNotificationsInterface;
class QDBusMessage;

namespace whiskerly {

class DBusNameOwner;

// Notifications through org.freedesktop.Notifications on the session bus.
//
// Our text identifiers map to the server's numeric ids. Only ActionInvoked and
// NotificationClosed from the current owner of the service name, about ids this process
// posted, are accepted. Bodies are escaped when the server reads markup.
class FreedesktopNotificationCenter final : public NotificationCenter {
    Q_OBJECT
public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");

    // Calls that get no answer within `callTimeoutMs` count as failed.
    explicit FreedesktopNotificationCenter(QDBusConnection connection, int callTimeoutMs = 8000,
                                           QObject* parent = nullptr);
    ~FreedesktopNotificationCenter() override;

    void setCategories(std::vector<NotificationCategory> categories) override;
    void checkAvailability(std::function<void(NotificationServiceState)> done) override;
    void add(const QString& identifier, const NotificationContent& content,
             std::function<void(std::optional<QString> error)> done) override;
    void remove(const QStringList& identifiers) override;
    void removeAll() override;

    // The numeric id the server gave our notification, when it is still up (tests, logs).
    std::optional<uint> serverID(const QString& identifier) const;

private Q_SLOTS:
    void actionInvoked(const QDBusMessage& message);
    void notificationClosed(const QDBusMessage& message);

private:
    void withCapabilities(std::function<void(bool answered)> then);
    void notify(const QString& identifier, const NotificationContent& content, quint64 ticket,
                std::function<void(std::optional<QString>)> done);
    void forget(uint serverID);
    void close(uint serverID);
    bool fromOwner(const QDBusMessage& message) const;

    QDBusConnection connection_;
    OrgFreedesktopNotificationsInterface* proxy_ = nullptr;
    DBusNameOwner* owner_ = nullptr;
    std::map<QString, NotificationCategory> categories_;
    std::optional<QStringList> capabilities_;
    std::vector<std::function<void(bool)>> waitingForCapabilities_;
    std::map<QString, uint> serverIDs_;
    std::map<uint, QString> identifiers_;
    // Posts on their way, by identifier: the ticket of the newest. A reply whose ticket is no
    // longer here was removed (or posted again) meanwhile, and its notification is closed.
    std::map<QString, quint64> pending_;
    quint64 nextTicket_ = 1;
};

}  // namespace whiskerly
