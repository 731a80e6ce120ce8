/*
 * Asks the file manager over D-Bus to show a file and falls back to opening its folder. reveal()
 * returns without waiting; the fallback runs at once when the bus is not connected, or later when
 * the reply is an error.
 */
#include "Platform/FileReveal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>

namespace whiskerly {

namespace {
Q_LOGGING_CATEGORY(revealLog, "Whiskerly.sharing")
}

FileReveal::FileReveal(QDBusConnection bus, std::function<void(const QUrl&)> openFolder)
    : bus_(std::move(bus)), openFolder_(std::move(openFolder)) {
    // Replaces an empty function, so reveal() can call it unchecked.
    if (!openFolder_) openFolder_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

void FileReveal::reveal(const QString& file) const {
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(file).absolutePath());
    // Holds copies rather than `this`, since the reply may come after this object is gone.
    auto open = [folder, openFolder = openFolder_] { openFolder(folder); };
    if (!bus_.isConnected()) {
        open();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("ShowItems"));
    // ShowItems takes encoded URIs, so "a b.png" is sent as "a%20b.png".
    call << QStringList{QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded)} << QString();
    // Has no parent; it deletes itself once the reply is handled.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [open](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<> reply = *w;
        if (reply.isError()) {
            qCInfo(revealLog) << "no file manager showed the picture:" << reply.error().name();
            open();
        }
        w->deleteLater();
    });
}

}  // namespace whiskerly
