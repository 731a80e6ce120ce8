#pragma once

#include "Platform/FakeSessionServices.h"
#include "Platform/MutterDisplaySleep.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

namespace whiskerly::testing {

// GNOME's display configuration with only its power-save mode.
class FakeMutterDisplayConfig : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.DisplayConfig")
    Q_PROPERTY(int PowerSaveMode READ powerSaveMode)
public:
    int mode = 0;
    int powerSaveMode() const { return mode; }

    bool publishOn(QDBusConnection connection) {
        connection_ = connection;
        return connection.registerObject(MutterDisplaySleep::objectPath, this, QDBusConnection::ExportAllProperties) &&
               connection.registerService(MutterDisplaySleep::serviceName);
    }
    void setMode(int value) {
        mode = value;
        announce(connection_, value);
    }
    // The change signal as anyone on the bus can send it.
    static void announce(QDBusConnection sender, const QVariant& value) {
        sender.send(propertiesChanged(MutterDisplaySleep::objectPath, MutterDisplaySleep::serviceName,
                                      {{QStringLiteral("PowerSaveMode"), value}}));
    }

private:
    QDBusConnection connection_{QStringLiteral("unset")};
};

// Counts the change signals the client's connection delivers, from anyone: once it has seen one,
// the layer under test has been handed it too.
class PowerSaveSignalCounter : public QObject {
    Q_OBJECT
public:
    explicit PowerSaveSignalCounter(QDBusConnection connection) {
        connection.connect(QString(), MutterDisplaySleep::objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                           QStringLiteral("PropertiesChanged"), this, SLOT(got(QDBusMessage)));
    }
    int count = 0;
public Q_SLOTS:
    void got(const QDBusMessage&) { ++count; }
};

}  // namespace whiskerly::testing
