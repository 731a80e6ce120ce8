#pragma once

#include "Platform/DisplaySleep.h"

#include <QDBusConnection>
#include <QString>
#include <optional>

class QDBusMessage;
class OrgFreedesktopDBusPropertiesInterface;

namespace whiskerly {

class DBusNameOwner;

// GNOME's display configuration: PowerSaveMode 0 is on, 1 to 3 are standby, suspend and off.
// Available while the service's name has an owner that answered; its changes are believed only
// from that owner.
class MutterDisplaySleep final : public DisplaySleep {
    Q_OBJECT
public:
    static inline const QString serviceName = QStringLiteral("org.gnome.Mutter.DisplayConfig");
    static inline const QString objectPath = QStringLiteral("/org/gnome/Mutter/DisplayConfig");

    explicit MutterDisplaySleep(QDBusConnection sessionBus, int callTimeoutMs = 5000, QObject* parent = nullptr);
    ~MutterDisplaySleep() override;

    bool isAvailable() const override { return mode_.has_value(); }
    bool isAsleep() const override;
    // The last mode read (tests, logs).
    std::optional<int> powerSaveMode() const { return mode_; }

private Q_SLOTS:
    void propertiesChanged(const QDBusMessage& message);

private:
    void read();
    void apply(std::optional<int> mode);

    QDBusConnection bus_;
    DBusNameOwner* owner_ = nullptr;
    OrgFreedesktopDBusPropertiesInterface* properties_ = nullptr;
    std::optional<int> mode_;
    int readGeneration_ = 0;
};

}  // namespace whiskerly
