/*
 * Plays the session-side services of a Linux desktop: logind with one session, two screen savers
 * and Mutter's idle monitor. A test publishes a fake on a connection, sets its state through
 * members or setters, and the client sees it through slots, properties and signals. State is
 * stored before the matching signal goes out, so a read made in answer to the signal agrees with
 * it. Free and static helpers send the same signals from a connection of the test's choice, which
 * lets a test check how a client treats other senders.
 */
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

namespace whiskerly::testing {

// Qt does not send PropertiesChanged for exported properties by itself, so the fakes build it
// here. The caller picks the connection that sends it, and with it the sender's name.
inline QDBusMessage propertiesChanged(const QString& path, const QString& interface, const QVariantMap& changed,
                                      const QStringList& invalidated = {}) {
    QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The order is fixed by the signal's signature: interface, changed values, invalidated names.
    // The last list is streamed even when empty, since leaving it out would change the signature.
    signal << interface << changed << invalidated;
    return signal;
}

// logind's session object: Active and LockedHint, changed with or without telling.
class FakeLogindSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool Active READ active)
    Q_PROPERTY(bool LockedHint READ lockedHint)
public:
    // Shared by the registration, the property signals and the answer of GetSession, so the three
    // always name the same object.
    static inline const QString path = QStringLiteral("/org/freedesktop/login1/session/c7");

    bool active() const { return active_; }
    bool lockedHint() const { return locked_; }

    // Stores first and signals second. A repeated value is signalled again, as nothing compares it
    // with the old one.
    void setActive(bool active, QDBusConnection sender) {
        active_ = active;
        sender.send(propertiesChanged(path, QStringLiteral("org.freedesktop.login1.Session"),
                                      {{QStringLiteral("Active"), active}}));
    }
    void setLocked(bool locked, QDBusConnection sender) {
        locked_ = locked;
        sender.send(propertiesChanged(path, QStringLiteral("org.freedesktop.login1.Session"),
                                      {{QStringLiteral("LockedHint"), locked}}));
    }
    // As if the signal had been lost.
    void setLockedSilently(bool locked) { locked_ = locked; }

private:
    bool active_ = true;
    bool locked_ = false;
};

// logind's manager, owning org.freedesktop.login1 on the connection it is published on.
class FakeLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    FakeLogindSession session;
    // Set to false, GetSession fails for every id, although the session object stays published and
    // readable at its path.
    bool knowsSessions = true;

    // Both objects are registered before the name, so a client that waits for the name can call
    // the manager and read the session at once. The chain stops at the first failure. The session
    // exports only properties; its change signals are sent by hand.
    bool publishOn(QDBusConnection connection) {
        connection_ = connection;
        return connection.registerObject(QStringLiteral("/org/freedesktop/login1"), this,
                                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
               connection.registerObject(FakeLogindSession::path, &session,
                                         QDBusConnection::ExportAllProperties) &&
               connection.registerService(QStringLiteral("org.freedesktop.login1"));
    }

    // Reaches the bus through ExportAllSignals, so it is heard there only after publishOn.
    void prepareForSleep(bool start) { Q_EMIT PrepareForSleep(start); }
    void prepareForShutdown(bool start) { Q_EMIT PrepareForShutdown(start); }
    // Sends on the manager's own connection, so the session's signal comes from the owner of the
    // logind name. Before publishOn only the stored value changes.
    void setActive(bool active) { session.setActive(active, connection_); }
    void setLocked(bool locked) { session.setLocked(locked, connection_); }

    // The message equals what prepareForSleep puts on the bus except for its sender: the daemon
    // stamps it with the impostor's unique name, which does not own the logind name.
    static void impersonateSleep(QDBusConnection impostor, bool start) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << start;
        impostor.send(signal);
    }

    static void impersonateShutdown(QDBusConnection impostor, bool start) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForShutdown"));
        signal << start;
        impostor.send(signal);
    }

public Q_SLOTS:
    // The id is ignored: every caller gets the one session, whichever id it asks for.
    QDBusObjectPath GetSession(const QString&) {
        if (!knowsSessions) {
            sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchSession"), QStringLiteral("no session"));
            // Not sent to the caller, because the error reply has already answered the call.
            return {};
        }
        return QDBusObjectPath(FakeLogindSession::path);
    }

Q_SIGNALS:
    void PrepareForSleep(bool start);
    void PrepareForShutdown(bool start);

private:
    QDBusConnection connection_{QStringLiteral("unset")};
};

// org.freedesktop.ScreenSaver: lock state and the session's idle time.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    bool active = false;
    // In seconds, while Mutter's monitor below counts milliseconds: five idle minutes are 300 here
    // and 300000 there.
    uint idleSeconds = 0;

    bool publishOn(QDBusConnection connection) {
        return connection.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this,
                                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
               connection.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }
    void lock(bool locked) {
        // Set before the signal, so that a GetActive call made on hearing it returns the new
        // state. Assigning `active` directly changes the answer without any signal.
        active = locked;
        Q_EMIT ActiveChanged(locked);
    }

public Q_SLOTS:
    bool GetActive() { return active; }
    uint GetSessionIdleTime() { return idleSeconds; }

Q_SIGNALS:
    void ActiveChanged(bool active);
};

// GNOME Shell's org.gnome.ScreenSaver.
class FakeGnomeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.ScreenSaver")
public:
    bool active = false;

    // Has its own name, path and interface, so it can be published beside FakeScreenSaver or
    // without it to play different desktops.
    bool publishOn(QDBusConnection connection) {
        return connection.registerObject(QStringLiteral("/org/gnome/ScreenSaver"), this,
                                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
               connection.registerService(QStringLiteral("org.gnome.ScreenSaver"));
    }
    void lock(bool locked) {
        active = locked;
        Q_EMIT ActiveChanged(locked);
    }

public Q_SLOTS:
    bool GetActive() { return active; }

Q_SIGNALS:
    void ActiveChanged(bool active);
};

// Sends an ActiveChanged of either screen-saver interface from any connection.
inline void sendActiveChanged(QDBusConnection sender, const QString& interface, bool active) {
    // Any interface other than GNOME's gets the freedesktop path, so a mistyped name yields a
    // signal on that path with the mistyped interface.
    const QString path = interface == QLatin1String("org.gnome.ScreenSaver") ? QStringLiteral("/org/gnome/ScreenSaver")
                                                                            : QStringLiteral("/org/freedesktop/ScreenSaver");
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, QStringLiteral("ActiveChanged"));
    signal << active;
    sender.send(signal);
}

// Mutter's core idle monitor.
class FakeMutterIdleMonitor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")
public:
    qulonglong idleMs = 0;

    bool publishOn(QDBusConnection connection) {
        // Exports slots only, as this fake has no signals: a client learns the idle time by
        // asking.
        return connection.registerObject(QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), this,
                                         QDBusConnection::ExportAllSlots) &&
               connection.registerService(QStringLiteral("org.gnome.Mutter.IdleMonitor"));
    }

public Q_SLOTS:
    qulonglong GetIdletime() { return idleMs; }
};

}  // namespace whiskerly::testing
