/*
 * Reads desktop settings through the portal and relays its change signals. read() tries the newer
 * method and then the older one, and each valid reply tells owner_ which bus name answered.
 * onSettingChanged() uses that same owner_ to drop signals from other senders. Both routes strip
 * the D-Bus wrapping before a value leaves the class.
 */
#include "Platform/PortalSettings.h"

#include "Platform/DBusCall.h"
#include "Platform/DBusNameOwner.h"
#include "dbus_portalsettings.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPointer>

namespace whiskerly {

PortalSettings::PortalSettings(QDBusConnection bus, int callTimeoutMs, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    owner_ = new DBusNameOwner(bus_, serviceName, this);
    portal_ = new OrgFreedesktopPortalSettingsInterface(serviceName, objectPath, bus_, this);
    portal_->setTimeout(callTimeoutMs);
    // No sender filter: the slot checks the sender against the portal's owner.
    bus_.connect(QString(), objectPath, interfaceName, QStringLiteral("SettingChanged"), this,
                 SLOT(onSettingChanged(QDBusMessage)));
}

PortalSettings::~PortalSettings() {
    bus_.disconnect(QString(), objectPath, interfaceName, QStringLiteral("SettingChanged"), this,
                    SLOT(onSettingChanged(QDBusMessage)));
}

// Loops because variants can be nested: a uint 1 inside two layers takes two turns. A plain or
// invalid value passes through unchanged.
QVariant PortalSettings::unwrapped(QVariant value) {
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    return value;
}

void PortalSettings::read(const QString& group, const QString& key, std::function<void(const QVariant&)> done) {
    if (!bus_.isConnected()) {
        // Queued so that done runs after read() has returned, as it does for a real call. The
        // event is dropped if this object is destroyed first.
        QMetaObject::invokeMethod(this, [done] { done(QVariant()); }, Qt::QueuedConnection);
        return;
    }
    QPointer<PortalSettings> self(this);
    DBusCall::whenFinished(
        portal_->ReadOne(group, key), this,
        [self, group, key, done](const QDBusPendingReply<QDBusVariant>& reply) {
            if (!self) return;
            if (reply.isValid()) {
                self->owner_->learnFromReply(reply.reply().service());
                done(unwrapped(reply.argumentAt(0)));
                return;
            }
            // Any error from ReadOne leads here, not just an unknown method. When neither call is
            // answered, done waits for two timeouts, about 4 s at the default 2000 ms.
            DBusCall::whenFinished(self->portal_->Read(group, key), self.data(),
                                   [self, done](const QDBusPendingReply<QDBusVariant>& older) {
                                       if (!self) return;
                                       if (older.isValid()) self->owner_->learnFromReply(older.reply().service());
                                       done(older.isValid() ? unwrapped(older.argumentAt(0)) : QVariant());
                                   });
        });
}

void PortalSettings::onSettingChanged(const QDBusMessage& message) {
    if (!owner_->isOwner(message.service())) return;
    const QList<QVariant> arguments = message.arguments();
    // The match rule does not check argument types, so count and types are verified before the
    // arguments are used.
    if (arguments.size() != 3 || arguments.at(0).typeId() != QMetaType::QString ||
        arguments.at(1).typeId() != QMetaType::QString)
        return;
    Q_EMIT settingChanged(arguments.at(0).toString(), arguments.at(1).toString(), unwrapped(arguments.at(2)));
}

}  // namespace whiskerly
