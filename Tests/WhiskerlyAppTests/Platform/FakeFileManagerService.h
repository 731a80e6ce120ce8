/*
 * Stands in for the desktop's file manager service and keeps the URI list of each request in order
 * of arrival.
 */
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <vector>

namespace whiskerly::testing {

// org.freedesktop.FileManager1 on a test bus: records every ShowItems call.
class FakeFileManagerService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    std::vector<QStringList> shown;

    // The object is registered before the name is taken, so a client that sees the name can
    // already call it.
    bool publishOn(QDBusConnection connection) {
        return connection.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this,
                                         QDBusConnection::ExportAllSlots) &&
               connection.registerService(QStringLiteral("org.freedesktop.FileManager1"));
    }

public Q_SLOTS:
    // The unused startup id stays because QtDBus matches a call to a slot by its argument types.
    void ShowItems(const QStringList& uris, const QString& startupId) {
        (void)startupId;
        shown.push_back(uris);
    }
};

}  // namespace whiskerly::testing
