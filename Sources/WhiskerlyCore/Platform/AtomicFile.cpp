#include "Platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>
#include <cstdio>

namespace whiskerly::AtomicFile {

QString toString(FileWriteError error) {
    switch (error) {
    case FileWriteError::cannotCreateFolder: return QStringLiteral("cannot create folder");
    case FileWriteError::cannotOpen: return QStringLiteral("cannot open file");
    case FileWriteError::cannotWrite: return QStringLiteral("cannot write file");
    case FileWriteError::cannotCommit: return QStringLiteral("cannot move file into place");
    }
    return {};
}

std::expected<void, FileWriteError> write(const QString& path, const QByteArray& bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return std::unexpected(FileWriteError::cannotCreateFolder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return std::unexpected(FileWriteError::cannotOpen);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return std::unexpected(FileWriteError::cannotWrite);
    }
    if (!file.commit()) return std::unexpected(FileWriteError::cannotCommit);
    return {};
}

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
    const bool complete = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!complete) {
        QFile::remove(partial);
        return std::unexpected(FileWriteError::cannotWrite);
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
    const auto entries = dir.entryInfoList({QStringLiteral(".partial-*")},
                                           QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const auto& entry : entries) {
        const bool gone = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                              : QFile::remove(entry.filePath());
        if (gone) ++removed;
    }
    return removed;
}

QString uniqueSiblingPath(const QString& path) {
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return path;
    for (int n = 2;; ++n) {
        const QString candidate = path + QStringLiteral("-%1").arg(n);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) return candidate;
    }
}

}  // namespace whiskerly::AtomicFile
