/*
 * Plays the desktop portal's settings on a bus connection that the test supplies, answering from a
 * map the test fills. Bus calls arrive at the two read slots, which look up the pair of group and
 * key and reply with a value or a D-Bus error. `change` updates the map before it emits the
 * signal, so a client that reads again on hearing it gets the new value. Forged signals bypass the
 * map entirely.
 */
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QVariant>

namespace whiskerly::testing {

// The desktop portal's settings, owning org.freedesktop.portal.Desktop on the connection it is
// published on. `readOne` false plays an older portal that has only Read.
class FakePortalSettings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    QMap<QPair<QString, QString>, QVariant> values;
    bool readOne = true;
    // Counts calls to both read slots, failed ones included: a client that tries ReadOne, is
    // refused and falls back to Read adds 2.
    int reads = 0;

    bool publishOn(QDBusConnection connection) {
        connection_ = connection;
        // The object goes up before the name, so a client that reacts to the name appearing finds
        // it already there. If the first step fails, the name is not requested.
        return connection.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
               connection.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    void change(const QString& group, const QString& key, const QVariant& value) {
        values[{group, key}] = value;
        Q_EMIT SettingChanged(group, key, QDBusVariant(value));
    }

    // The same signal from any connection.
    static void impersonate(QDBusConnection impostor, const QString& group, const QString& key, const QVariant& value) {
        // Path, interface and member equal those of the real signal; what differs is the sender,
        // which the bus sets to the impostor's unique name.
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        // The QDBusVariant keeps the third argument a D-Bus variant, as in SettingChanged. A bare
        // value would travel as its own type and change the signature.
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        impostor.send(signal);
    }

public Q_SLOTS:
    QDBusVariant ReadOne(const QString& group, const QString& key) {
        ++reads;
        if (!readOne) {
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method ReadOne"));
            // After sendErrorReply Qt ignores the slot's return value, so the caller gets only the
            // error.
            return {};
        }
        const auto found = values.constFind({group, key});
        if (found == values.constEnd()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("not found"));
            return {};
        }
        return QDBusVariant(*found);
    }
    // Older portals wrap the value in one more variant.
    QDBusVariant Read(const QString& group, const QString& key) {
        ++reads;
        const auto found = values.constFind({group, key});
        if (found == values.constEnd()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("not found"));
            return {};
        }
        // A stored 1 leaves here as a variant holding a variant holding 1, so the client must
        // unwrap once more than for ReadOne.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*found)));
    }

Q_SIGNALS:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QDBusConnection connection_{QStringLiteral("unset")};
};

}  // namespace whiskerly::testing
