#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>

namespace whiskerly::testing {

// org.kde.StatusNotifierWatcher as a tray host's watcher answers it: a host is registered, and
// every item that registers is kept with the bus name it came from.
class FakeStatusNotifierWatcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    explicit FakeStatusNotifierWatcher(QDBusConnection connection) : connection_(std::move(connection)) {}

    bool publish() {
        return connection_.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) &&
               connection_.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }

    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return items_; }
    // The bus names the items registered from.
    QStringList senders;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        items_ << service;
        senders << message.service();
    }
    void RegisterStatusNotifierHost(const QString&) {}

private:
    QDBusConnection connection_;
    QStringList items_;
};

}  // namespace whiskerly::testing
