#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class QDBusMessage;
class OrgFreedesktopPortalSettingsInterface;

namespace whiskerly {

class DBusNameOwner;

// Keys of the desktop portal's settings (org.freedesktop.portal.Settings), read asynchronously
// and followed through SettingChanged. Changes are believed only from the current owner of
// org.freedesktop.portal.Desktop. Values arrive unwrapped: the plain value, or an invalid
// QVariant when the portal is absent or does not know the key.
class PortalSettings : public QObject {
    Q_OBJECT
public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString interfaceName = QStringLiteral("org.freedesktop.portal.Settings");

    explicit PortalSettings(QDBusConnection bus, int callTimeoutMs = 2000, QObject* parent = nullptr);
    ~PortalSettings() override;

    // ReadOne, else the older Read. `done` runs on the main thread, never before this returns.
    void read(const QString& group, const QString& key, std::function<void(const QVariant&)> done);

    // Every D-Bus variant layer taken off.
    static QVariant unwrapped(QVariant value);

Q_SIGNALS:
    void settingChanged(const QString& group, const QString& key, const QVariant& value);

private Q_SLOTS:
    void onSettingChanged(const QDBusMessage& message);

private:
    QDBusConnection bus_;
    DBusNameOwner* owner_ = nullptr;
    OrgFreedesktopPortalSettingsInterface* portal_ = nullptr;
};

}  // namespace whiskerly
