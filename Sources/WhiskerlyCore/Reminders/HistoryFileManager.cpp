/*
 * Does the history store's disk work with QFile and AtomicFile. Failures come back as error text
 * in std::expected, so a caller can log them and choose what to do with the file.
 */
#include "Reminders/HistoryFileManager.h"

#include "Platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

namespace whiskerly {

bool HistoryFileManager::fileExists(const QString& path) const {
    const QFileInfo info(path);
    // exists() follows symbolic links, so a link with a missing target needs the second test to
    // count as a taken name.
    return info.exists() || info.isSymLink();
}

std::expected<QByteArray, QString> HistoryFileManager::read(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::unexpected(file.errorString());
    QByteArray bytes = file.readAll();
    // readAll also returns what it got before a failure, so only the error state reveals a partial
    // read.
    if (file.error() != QFileDevice::NoError) return std::unexpected(file.errorString());
    return bytes;
}

std::expected<void, QString> HistoryFileManager::moveWithoutReplacing(const QString& from, const QString& to) const {
    // QFile::rename refuses an existing target.
    if (fileExists(to)) return std::unexpected(QStringLiteral("a file named %1 already exists").arg(QFileInfo(to).fileName()));
    QFile file(from);
    if (!file.rename(to)) return std::unexpected(file.errorString());
    return {};
}

std::expected<void, QString> HistoryFileManager::writeAtomically(const QString& path, const QByteArray& bytes) const {
    auto written = AtomicFile::write(path, bytes);
    if (!written) return std::unexpected(AtomicFile::toString(written.error()));
    return {};
}

}  // namespace whiskerly
