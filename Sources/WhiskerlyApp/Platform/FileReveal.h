#pragma once

#include <QDBusConnection>
#include <QString>
#include <QUrl>
#include <functional>

namespace whiskerly {

// Shows a file selected in the desktop's file manager (org.freedesktop.FileManager1.ShowItems),
// asynchronously; when no file manager owns the name or the call fails, the file's folder is
// opened instead.
class FileReveal {
public:
    explicit FileReveal(QDBusConnection bus = QDBusConnection::sessionBus(),
                        std::function<void(const QUrl&)> openFolder = {});

    void reveal(const QString& file) const;

private:
    QDBusConnection bus_;
    std::function<void(const QUrl&)> openFolder_;
};

}  // namespace whiskerly
