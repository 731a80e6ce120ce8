/*
 * Turns launch at login on and off by editing an autostart entry in the user's config folder, and
 * reads the state back from disk. The folders and the program path are gathered once and kept,
 * while the entries themselves are read again on each status call. The user's entry takes
 * precedence over the system ones, which are looked up but not written. Turning off therefore has
 * two forms: deleting the user's entry, or writing a hidden one that masks a system entry.
 */
#include "App/LoginItemController.h"

#include "App/AutostartEntry.h"
#include "Platform/AtomicFile.h"
#include "Platform/ResourceBundle.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace whiskerly {

namespace {

// The two empty results differ: nullopt means no entry, so status goes on to the system folders,
// while an empty array means an entry that exists, which stops that search.
std::optional<QByteArray> readEntry(const QString& path) {
    QFile file(path);
    if (!file.exists()) return std::nullopt;
    // An entry that is there but cannot be read counts as there and off.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    // Desktop entries are small; anything larger is no entry of ours.
    constexpr qint64 largestEntry = 64 * 1024;
    if (file.size() > largestEntry) return QByteArray();
    return file.readAll();
}

}  // namespace

QString toString(LoginItemStatus status) {
    switch (status) {
    case LoginItemStatus::unavailable: return QStringLiteral("unavailable");
    case LoginItemStatus::enabled: return QStringLiteral("enabled");
    case LoginItemStatus::disabled: return QStringLiteral("disabled");
    case LoginItemStatus::requiresApproval: return QStringLiteral("requiresApproval");
    }
    // Reached only by a value outside the enum, as the switch covers each case.
    return QStringLiteral("unavailable");
}

LoginItemController::Folders LoginItemController::standardFolders() {
    Folders folders;
    folders.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME counts only when it is an absolute path; a relative one is ignored.
    if (!folders.configHome.startsWith(QLatin1Char('/'))) {
        const QString home = qEnvironmentVariable("HOME");
        // With HOME=/home/user this gives /home/user/.config; without an absolute HOME it stays
        // empty, which makes the status unavailable.
        folders.configHome = home.startsWith(QLatin1Char('/')) ? home + QStringLiteral("/.config") : QString();
    }
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    // "/etc/a::rel:/etc/b" gives /etc/a and /etc/b, in that order, as empty and relative parts are
    // dropped.
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (dir.startsWith(QLatin1Char('/'))) folders.configDirs << dir;
    if (folders.configDirs.isEmpty()) folders.configDirs << QStringLiteral("/etc/xdg");
    folders.programPath = QCoreApplication::applicationFilePath();
    return folders;
}

QByteArray LoginItemController::installedEntryTemplate() {
    const auto bundle = ResourceBundle::locate();
    if (!bundle) return {};
    const QString path = bundle->path(QStringLiteral("Autostart/") + entryName);
    return path.isEmpty() ? QByteArray() : readEntry(path).value_or(QByteArray());
}

LoginItemController::LoginItemController(Folders folders, QByteArray entryTemplate)
    : folders_(std::move(folders)), entryTemplate_(std::move(entryTemplate)) {}

QString LoginItemController::autostartFolder() const {
    return folders_.configHome.isEmpty() ? QString() : folders_.configHome + QStringLiteral("/autostart");
}

QString LoginItemController::userEntryPath() const {
    const QString folder = autostartFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + entryName;
}

std::optional<QString> LoginItemController::systemEntryPath() const {
    for (const QString& dir : folders_.configDirs) {
        const QString path = dir + QStringLiteral("/autostart/") + entryName;
        if (QFileInfo::exists(path)) return path;
    }
    return std::nullopt;
}

LoginItemStatus LoginItemController::status() const {
    if (AutostartEntry::isUnusableProgramPath(folders_.programPath) || folders_.configHome.isEmpty())
        return LoginItemStatus::unavailable;
    std::optional<QByteArray> entry = readEntry(userEntryPath());
    // Only a missing user entry lets a system one decide; a hidden or unreadable one of the user's
    // keeps it off.
    if (!entry) {
        if (const auto system = systemEntryPath()) entry = readEntry(*system);
    }
    return entry && AutostartEntry::startsAtLogin(*entry) ? LoginItemStatus::enabled : LoginItemStatus::disabled;
}

std::expected<void, QString> LoginItemController::setEnabled(bool enabled) {
    if (status() == LoginItemStatus::unavailable) return {};
    const QString path = userEntryPath();

    const auto write = [&](const QByteArray& contents) -> std::expected<void, QString> {
        const auto written = AtomicFile::write(path, contents);
        if (!written)
            return std::unexpected(
                QStringLiteral("Couldn't write %1 (%2).").arg(path, AtomicFile::toString(written.error())));
        return {};
    };

    // Written even when a system entry exists, since the user's may be the hidden one that masks
    // it.
    if (enabled) return write(AutostartEntry::enabledEntry(folders_.programPath, entryTemplate_));

    // A system entry would start the application again once the user's is gone: hide it.
    if (systemEntryPath()) return write(AutostartEntry::hiddenEntry());
    // Already off: having no entry to remove counts as success.
    if (!QFileInfo::exists(path)) return {};
    QFile file(path);
    if (!file.remove()) return std::unexpected(QStringLiteral("Couldn't remove %1: %2").arg(path, file.errorString()));
    return {};
}

}  // namespace whiskerly
