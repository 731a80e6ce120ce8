/*
 * Plays the desktop's notification service for tests, without showing anything. Notify normally
 * assigns an id and stores what was posted, and a test then plays the user by emitting the action
 * or closed signal for that id. notifyAnswer is read at each Notify call, so a test can switch
 * between normal, refused and unanswered posts as it goes. The impersonating functions send the
 * same signals from another connection, to check that a client looks at the sender.
 */
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace whiskerly::testing {

// org.freedesktop.Notifications on a test bus: records what it is asked, can emit its
// signals, and can fail or never answer Notify on purpose.
class FakeNotificationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Posted {
        uint id = 0;
        QString appName;
        uint replaces = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
    };
    enum class NotifyAnswer { normally, withError, never };

    // Holds only posts that were answered normally. A replacement is appended as a further entry
    // with the same id and does not overwrite the earlier one.
    std::vector<Posted> posted;
    std::vector<uint> closed;
    int capabilityQueries = 0;
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    NotifyAnswer notifyAnswer = NotifyAnswer::normally;

    // Registers the object and takes the service name.
    bool publishOn(QDBusConnection connection) {
        return connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
               connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    void invoke(uint id, const QString& action) { Q_EMIT ActionInvoked(id, action); }
    // Reason 2 means dismissed by the user; CloseNotification below sends 3, closed by a call.
    void closeByUser(uint id) { Q_EMIT NotificationClosed(id, 2); }

    // The same signals sent by a connection that does not own the service name.
    static void impersonate(QDBusConnection impostor, uint id, const QString& action) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("ActionInvoked"));
        signal << id << action;
        impostor.send(signal);
    }
    static void impersonateClosed(QDBusConnection impostor, uint id) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("NotificationClosed"));
        // The cast matters: a plain 2 would be sent as a signed int, and the signal would no
        // longer have the two unsigned arguments of the genuine one.
        signal << id << uint(2);
        impostor.send(signal);
    }

    // Returns the oldest entry with this id, so after a replacement it still gives the first post.
    // The pointer can dangle once another Notify grows the vector; an unknown id gives null.
    const Posted* find(uint id) const {
        for (const auto& p : posted)
            if (p.id == id) return &p;
        return nullptr;
    }

public Q_SLOTS:
    QStringList GetCapabilities() {
        ++capabilityQueries;
        return capabilities;
    }

    uint Notify(const QString& appName, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout) {
        if (notifyAnswer == NotifyAnswer::withError) {
            sendErrorReply(QStringLiteral("org.freedesktop.Notifications.Error.Refused"),
                           QStringLiteral("refused on purpose"));
            // The error reply has already been sent and QtDBus drops this return value, so the
            // caller never sees an id of 0.
            return 0;
        }
        if (notifyAnswer == NotifyAnswer::never) {
            // Tells QtDBus not to reply when the slot returns. As no reply follows later, the
            // caller waits until its own timeout.
            setDelayedReply(true);
            return 0;
        }
        // With replaces at 0 the first post gets 41 and the next 42. A post that replaces 41 keeps
        // 41 and uses up no new id.
        const uint id = replaces != 0 ? replaces : nextID_++;
        posted.push_back({id, appName, replaces, icon, summary, body, actions, hints, timeout});
        return id;
    }

    // Does not check that the id was ever posted: any id is recorded and announced as closed.
    void CloseNotification(uint id) {
        closed.push_back(id);
        Q_EMIT NotificationClosed(id, 3);
    }

Q_SIGNALS:
    void ActionInvoked(uint id, const QString& action_key);
    void NotificationClosed(uint id, uint reason);

private:
    uint nextID_ = 41;
};

}  // namespace whiskerly::testing
