#pragma once

#include "Platform/PowerSource.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

class QDBusMessage;
class QTimer;
class OrgFreedesktopDBusPropertiesInterface;
class OrgFreedesktopUPowerInterface;

namespace whiskerly {

class DBusNameOwner;

// UPower on the system bus (OnBattery; the first power-supply battery's charge), the power
// profiles daemon's ActiveProfile (under its current name, else its older one) and the kernel's
// thermal zones, read every 30 s. Signals count only from the current owner of their service's
// name and only with the expected types.
class LinuxPowerSource final : public PowerSource {
    Q_OBJECT
public:
    static inline const QString upowerName = QStringLiteral("org.freedesktop.UPower");
    static inline const QString profilesName = QStringLiteral("org.freedesktop.UPower.PowerProfiles");
    static inline const QString oldProfilesName = QStringLiteral("net.hadess.PowerProfiles");

    LinuxPowerSource(QDBusConnection systemBus, QString thermalRoot = QStringLiteral("/sys/class/thermal"),
                     int thermalIntervalMs = 30000, int callTimeoutMs = 5000, QObject* parent = nullptr);
    ~LinuxPowerSource() override;

    void start() override;
    void stop() override;
    PowerReading reading() const override { return reading_; }

    // The battery followed, once found (tests, logs).
    const QString& batteryPath() const { return batteryPath_; }
    // The profiles daemon's name that answered; empty while none has.
    const QString& profilesSource() const { return profilesSource_; }

private Q_SLOTS:
    void upowerPropertiesChanged(const QDBusMessage& message);
    void devicePropertiesChanged(const QDBusMessage& message);
    void devicesChanged(const QDBusMessage& message);
    void profilesPropertiesChanged(const QDBusMessage& message);

private:
    void readOnBattery();
    void findBattery();
    void examineDevice(QStringList paths, int index, int generation);
    void followBattery(const QString& path, const QVariantMap& properties);
    void applyDeviceProperties(const QVariantMap& properties);
    void readProfile(int nameIndex);
    void readThermal();
    void update(const PowerReading& next);
    void noteMissing(const char* what, bool& noted);
    void connectSignals(bool on);

    QDBusConnection system_;
    QString thermalRoot_;
    int callTimeoutMs_;
    bool started_ = false;
    DBusNameOwner* upowerOwner_ = nullptr;
    DBusNameOwner* profilesOwner_ = nullptr;
    DBusNameOwner* oldProfilesOwner_ = nullptr;
    OrgFreedesktopUPowerInterface* upower_ = nullptr;
    OrgFreedesktopDBusPropertiesInterface* upowerProperties_ = nullptr;
    QTimer* thermalTimer_ = nullptr;
    PowerReading reading_;
    QString batteryPath_;
    QString profilesSource_;
    std::optional<double> energy_;
    std::optional<double> energyFull_;
    std::optional<double> percentage_;
    int devicesGeneration_ = 0;
    // Who answered last and whether a read is on its way, so that a name's owner appearing
    // during the first read does not ask twice.
    QString upowerReadFrom_;
    QString profilesReadFrom_;
    bool upowerPending_ = false;
    bool profilesPending_ = false;
    bool upowerMissingNoted_ = false;
    bool batteryMissingNoted_ = false;
    bool profilesMissingNoted_ = false;
};

}  // namespace whiskerly
