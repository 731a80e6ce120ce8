/*
 * Replaces files so that readers find either the old content or the complete new content, and
 * clears up after interrupted writes. Both write paths create the target folder, fill a temporary
 * file beside the target, sync it and then rename it. write() leaves the temporary file to
 * QSaveFile, while writeLarge() manages its own under a ".partial-" name. The cleanup functions
 * recognise both kinds of name, so a change to either naming scheme must be made there too.
 */
#include "Platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace whiskerly::AtomicFile {

QString toString(FileWriteError error) {
    switch (error) {
    case FileWriteError::cannotCreateFolder: return QStringLiteral("cannot create folder");
    case FileWriteError::cannotOpen: return QStringLiteral("cannot open file");
    case FileWriteError::cannotWrite: return QStringLiteral("cannot write file");
    case FileWriteError::cannotSync: return QStringLiteral("cannot sync file to disk");
    case FileWriteError::cannotCommit: return QStringLiteral("cannot move file into place");
    case FileWriteError::noSpace: return QStringLiteral("no space left on the disk");
    }
    return {};
}

namespace {

// Read straight after the failing call, before anything else can change errno.
bool lacksSpace(int error) { return error == ENOSPC || error == EDQUOT; }

}  // namespace

std::expected<void, FileWriteError> write(const QString& path, const QByteArray& bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return std::unexpected(FileWriteError::cannotCreateFolder);
    QSaveFile file(path);
    // Unbuffered, every write(2) is seen here. Buffered, the only write(2) happens inside commit(),
    // which renames the short file into place even when that write failed (a full disk).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return std::unexpected(FileWriteError::cannotOpen);
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        // The cause is worked out before cancelWriting(), which may make system calls of its own
        // and change errno.
        const bool full = lacksSpace(errno) || file.error() == QFileDevice::ResourceError;
        // Cancelling makes QSaveFile drop its temporary file; the target has not been touched yet.
        file.cancelWriting();
        return std::unexpected(full ? FileWriteError::noSpace : FileWriteError::cannotWrite);
    }
    // The data is on the disk before the rename makes it the file; commit() ignores a failed sync.
    if (::fdatasync(file.handle()) != 0) {
        const bool full = lacksSpace(errno);
        file.cancelWriting();
        return std::unexpected(full ? FileWriteError::noSpace : FileWriteError::cannotSync);
    }
    if (!file.commit()) return std::unexpected(FileWriteError::cannotCommit);
    return {};
}

// The random id keeps simultaneous writes apart. Placing the file in the target's folder keeps the
// later rename on one file system, where it can be atomic.
QString partialPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral(".partial-") +
                                 QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

std::expected<void, FileWriteError> writeLarge(const QString& path, const QByteArray& bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return std::unexpected(FileWriteError::cannotCreateFolder);
    const QString partial = partialPath(folder);
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly)) return std::unexpected(FileWriteError::cannotOpen);
    // flush() hands QFile's buffer to the system; without it fdatasync() could succeed while bytes
    // were still waiting in the process.
    const bool complete = file.write(bytes) == bytes.size() && file.flush();
    // The descriptor is valid only until close(), so the sync has to come first. It is skipped
    // after a short write.
    const bool synced = complete && ::fdatasync(file.handle()) == 0;
    file.close();
    if (!synced) {
        QFile::remove(partial);
        // A complete write that still failed can only have failed in the sync.
        return std::unexpected(complete ? FileWriteError::cannotSync : FileWriteError::cannotWrite);
    }
    // rename(2) replaces the target in one step; QFile::rename refuses an existing target.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(partial);
        return std::unexpected(FileWriteError::cannotCommit);
    }
    return {};
}

int removeLeftoverPartials(const QString& folder) {
    QDir dir(folder);
    int removed = 0;
    // Names starting with a dot are hidden on Unix, so without QDir::Hidden nothing would match.
    const auto entries = dir.entryInfoList({QStringLiteral(".partial-*")},
                                           QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const auto& entry : entries) {
        // A link to a folder is removed as a link; only a real folder is emptied recursively, so
        // nothing outside is deleted through a link.
        const bool gone = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                              : QFile::remove(entry.filePath());
        if (gone) ++removed;
    }
    return removed;
}

// For example, "settings.json.a1B2c3" matches, while "settings.json" and "settings.json.backup"
// don't: the last part must be exactly six characters long.
bool isLeftoverName(const QString& fileName) {
    // QSaveFile links its finished file under "<name>.XXXXXX" just before the rename; every file
    // written through write() is JSON.
    static const QRegularExpression saveFileName(QStringLiteral("^.+\\.json\\.[A-Za-z0-9]{6}$"));
    return fileName.startsWith(QStringLiteral(".partial-")) || saveFileName.match(fileName).hasMatch();
}

int removeLeftovers(const QString& folder) {
    int removed = removeLeftoverPartials(folder);
    // The listing is taken after the first pass, so a partial already removed isn't counted twice.
    // Folders are left out here; only the first pass removes those.
    const auto entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const auto& entry : entries)
        if (isLeftoverName(entry.fileName()) && QFile::remove(entry.filePath())) ++removed;
    return removed;
}

QString uniqueSiblingPath(const QString& path) {
    // exists() follows links and is false for a dangling one, so the link test is needed to treat
    // that name as taken.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return path;
    for (int n = 2;; ++n) {
        // The number goes after the whole name, extension included: "a.json" becomes "a.json-2",
        // then "a.json-3".
        const QString candidate = path + QStringLiteral("-%1").arg(n);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) return candidate;
    }
}

}  // namespace whiskerly::AtomicFile
