/*
 * Plays UPower and a power profiles daemon on connections that the test supplies. State is held in
 * plain members that bus reads see directly, and each setter stores the new value before it sends
 * PropertiesChanged, so a client that reads back on the signal finds the same value. UPower's
 * objects are exported through Qt's property system, while the profiles daemon answers its
 * messages by hand because its interface name is chosen at run time. Devices have to be added
 * before UPower is published.
 */
#pragma once

#include "Platform/FakeSessionServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QObject>
#include <memory>
#include <vector>

namespace whiskerly::testing {

// One UPower device: a battery, a line-power supply or a peripheral's battery.
class FakeUPowerDevice : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower.Device")
    Q_PROPERTY(uint Type READ type)
    Q_PROPERTY(bool PowerSupply READ powerSupply)
    Q_PROPERTY(double Energy READ energy)
    Q_PROPERTY(double EnergyFull READ energyFull)
    Q_PROPERTY(double Percentage READ percentage)
public:
    FakeUPowerDevice(QString path, uint type, bool powerSupply, double energy, double energyFull, double percentage)
        : path(std::move(path)), type_(type), supply_(powerSupply), energy_(energy), full_(energyFull),
          percentage_(percentage) {}

    QString path;
    uint type() const { return type_; }
    bool powerSupply() const { return supply_; }
    double energy() const { return energy_; }
    double energyFull() const { return full_; }
    double percentage() const { return percentage_; }

    // Energy and percentage are taken as given and not checked against each other or the full
    // energy. With a full energy of 60, a caller who passes 15 should pass 25 as the percentage to
    // stay consistent.
    void setCharge(double energy, double percentage, QDBusConnection sender) {
        energy_ = energy;
        percentage_ = percentage;
        // The signal carries the bus name of `sender`. To make it come from the daemon, pass
        // FakeUPower::connection() after publishing.
        sender.send(propertiesChanged(path, QStringLiteral("org.freedesktop.UPower.Device"),
                                      {{QStringLiteral("Energy"), energy}, {QStringLiteral("Percentage"), percentage}}));
    }

private:
    uint type_;
    bool supply_;
    double energy_;
    double full_;
    double percentage_;
};

// UPower's daemon object: OnBattery and the device list.
class FakeUPower : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower")
    Q_PROPERTY(bool OnBattery READ onBattery)
public:
    static inline const QString path = QStringLiteral("/org/freedesktop/UPower");
    // Held by pointer so that a device keeps its address when the vector grows; the bus
    // registration and the references returned by addDevice both rely on that.
    std::vector<std::unique_ptr<FakeUPowerDevice>> devices;
    // Lets a test see how often the client asked for the whole device list.
    int enumerations = 0;

    FakeUPowerDevice& addDevice(uint type, bool powerSupply, double energy, double energyFull, double percentage) {
        // The number is the count before the insertion: the first device ends in d0, the second in
        // d1. Paths stay unique as long as no device is taken out of the vector.
        const QString devicePath = QStringLiteral("/org/freedesktop/UPower/devices/d%1").arg(devices.size());
        devices.push_back(
            std::make_unique<FakeUPowerDevice>(devicePath, type, powerSupply, energy, energyFull, percentage));
        return *devices.back();
    }

    bool publishOn(QDBusConnection connection) {
        connection_ = connection;
        if (!connection.registerObject(path, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                                                       QDBusConnection::ExportAllSignals))
            return false;
        // Only the devices present now get an object on the bus. One added later would be listed
        // by EnumerateDevices with nothing answering at its path.
        for (const auto& device : devices)
            if (!connection.registerObject(device->path, device.get(), QDBusConnection::ExportAllProperties))
                return false;
        // The name comes last, so whoever sees it appear can already reach the daemon object and
        // the devices.
        return connection.registerService(QStringLiteral("org.freedesktop.UPower"));
    }

    bool onBattery() const { return onBattery_; }
    void setOnBattery(bool on) {
        onBattery_ = on;
        // Needs publishOn first. Until then the connection is the unconnected placeholder: the
        // property changes but no signal goes out.
        connection_.send(propertiesChanged(path, QStringLiteral("org.freedesktop.UPower"),
                                           {{QStringLiteral("OnBattery"), on}}));
    }
    QDBusConnection& connection() { return connection_; }

public Q_SLOTS:
    QList<QDBusObjectPath> EnumerateDevices() {
        ++enumerations;
        QList<QDBusObjectPath> paths;
        for (const auto& device : devices) paths << QDBusObjectPath(device->path);
        return paths;
    }

private:
    bool onBattery_ = false;
    QDBusConnection connection_{QStringLiteral("unset")};
};

// The power profiles daemon under either of its names.
class FakePowerProfiles {
public:
    // The interface name is the bus name; the object path follows it.
    explicit FakePowerProfiles(QString name) : name(std::move(name)) {}
    QString name;

    // The name is copied because replace works in place. For example, org.example.Profiles becomes
    // /org/example/Profiles.
    QString objectPath() const { return QLatin1Char('/') + QString(name).replace(QLatin1Char('.'), QLatin1Char('/')); }
    QString activeProfile() const { return profile_; }

    bool publishOn(QDBusConnection connection) {
        connection_ = connection;
        // A virtual object receives raw messages, which lets the interface name follow `name`.
        // Q_CLASSINFO would fix it at compile time.
        return connection.registerVirtualObject(objectPath(), &adaptor_) &&
               connection.registerService(name);
    }
    void setProfile(const QString& profile) {
        profile_ = profile;
        connection_.send(propertiesChanged(objectPath(), name, {{QStringLiteral("ActiveProfile"), profile}}));
    }

private:
    // Answers Properties.Get for ActiveProfile under the interface named like the bus name.
    class Adaptor : public QDBusVirtualObject {
    public:
        explicit Adaptor(FakePowerProfiles& owner) : owner_(owner) {}
        QString introspect(const QString&) const override { return {}; }
        bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
            // False tells Qt that the message was not handled, and the caller then gets an error
            // from Qt. GetAll, for one, ends here.
            if (message.interface() != QLatin1String("org.freedesktop.DBus.Properties") ||
                message.member() != QLatin1String("Get"))
                return false;
            const QVariantList args = message.arguments();
            // The size is checked first because at(0) and at(1) need two arguments to be present.
            if (args.size() != 2 || args.at(0).toString() != owner_.name ||
                args.at(1).toString() != QLatin1String("ActiveProfile")) {
                connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                         QStringLiteral("no such property")));
                // True although the request failed: the error reply above is the answer, and
                // returning false would have Qt produce a second one.
                return true;
            }
            // Properties.Get returns a variant, so the string is wrapped in QDBusVariant; without
            // it the reply would carry a plain string.
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(owner_.profile_))));
            return true;
        }

    private:
        FakePowerProfiles& owner_;
    };

    QString profile_ = QStringLiteral("balanced");
    // The adaptor refers back to its owner. As a QObject it cannot be copied, which makes the
    // owner uncopyable too, so the reference stays with the right object.
    Adaptor adaptor_{*this};
    QDBusConnection connection_{QStringLiteral("unset")};
};

}  // namespace whiskerly::testing
