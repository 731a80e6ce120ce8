#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusServiceWatcher;

namespace whiskerly {

// Follows which connection currently owns a well-known bus name, so that signals claiming to
// come from a service can be checked against their real sender. Until the first answer, and
// while nobody owns the name, no sender is the owner.
class DBusNameOwner : public QObject {
    Q_OBJECT
public:
    DBusNameOwner(QDBusConnection connection, QString name, QObject* parent = nullptr);

    const QString& name() const { return name_; }
    // The owner's unique name (":1.42"); empty when none is known.
    const QString& owner() const { return owner_; }
    bool isOwner(const QString& sender) const { return !owner_.isEmpty() && sender == owner_; }
    // A reply from the name's owner tells who it is; used before the first lookup has answered.
    void learnFromReply(const QString& sender);

Q_SIGNALS:
    void ownerChanged(const QString& owner);

private:
    void setOwner(const QString& owner);

    QDBusConnection connection_;
    QString name_;
    QString owner_;
    bool changeSeen_ = false;
    QDBusServiceWatcher* watcher_ = nullptr;
};

}  // namespace whiskerly
