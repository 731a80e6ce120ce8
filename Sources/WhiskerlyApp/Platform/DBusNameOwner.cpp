/*
 * Keeps the unique name of the connection that owns a bus name, empty while unknown. Three sources
 * feed it: owner-change signals, one GetNameOwner lookup made at construction, and reply senders
 * passed in by callers. The signals outrank the other two through changeSeen_, and setOwner()
 * announces real changes only.
 */
#include "Platform/DBusNameOwner.h"

#include "Platform/DBusCall.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

namespace whiskerly {

DBusNameOwner::DBusNameOwner(QDBusConnection connection, QString name, QObject* parent)
    : QObject(parent), connection_(std::move(connection)), name_(std::move(name)) {
    // Set up before the lookup below, so that a change between the two is not missed.
    watcher_ = new QDBusServiceWatcher(name_, connection_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString& service, const QString&, const QString& newOwner) {
                if (service != name_) return;
                changeSeen_ = true;
                setOwner(newOwner);
            });
    if (!connection_.isConnected()) return;
    const QDBusMessage lookup = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner")) << name_;
    DBusCall::whenFinished(QDBusPendingReply<QString>(connection_.asyncCall(lookup)), this,
                           [this](const QDBusPendingReply<QString>& reply) {
                               // A change seen meanwhile is newer than this answer.
                               if (changeSeen_) return;
                               // An error, such as the name having no owner, counts as no owner.
                               setOwner(reply.isValid() ? reply.value() : QString());
                           });
}

void DBusNameOwner::learnFromReply(const QString& sender) {
    // Unique names start with ':', so a well-known name is not taken for an owner.
    if (owner_.isEmpty() && !changeSeen_ && sender.startsWith(u':')) setOwner(sender);
}

void DBusNameOwner::setOwner(const QString& owner) {
    if (owner == owner_) return;
    owner_ = owner;
    Q_EMIT ownerChanged(owner_);
}

}  // namespace whiskerly
