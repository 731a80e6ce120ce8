/*
 * Lists and reads a look's files straight from one folder, keeping no contents between calls, so a
 * later call sees later changes on disk.
 */
#include "CatPacks/FolderPackSource.h"

#include "CatPacks/BoundedRead.h"
#include "CatPacks/PackFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace whiskerly {

// Cleaning drops a trailing slash, which would make QFileInfo::fileName() in name() return an
// empty string.
FolderPackSource::FolderPackSource(QString folder) : folder_(QDir::cleanPath(std::move(folder))) {}

QString FolderPackSource::name() const { return QFileInfo(folder_).fileName(); }

std::vector<QString> FolderPackSource::fileNames() const {
    const QDir dir(folder_);
    if (!dir.exists()) return {};
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::vector<QString> names;
    for (const auto& entry : entries)
        if (!entry.startsWith(QLatin1Char('.'))) names.push_back(entry);
    std::sort(names.begin(), names.end(), PackFileName::precedes);
    return names;
}

std::optional<QByteArray> FolderPackSource::data(const QString& name) const {
    auto bytes = data(name, maxFileBytes);
    // The overload may return one byte more than its limit, so a file that grew past the limit
    // after its size check is still refused here.
    if (bytes && bytes->size() > maxFileBytes) return std::nullopt;
    return bytes;
}

std::optional<QByteArray> FolderPackSource::data(const QString& name, qint64 limit) const {
    if (!PackFileName::isSafe(name)) return std::nullopt;
    const QString path = PackFileName::joined(folder_, name);
    // A safe name can still be a link leading out of the folder, so this has to come before the
    // file is opened.
    if (!PackFileName::isResolved(path, folder_)) return std::nullopt;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxFileBytes) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // The smaller bound wins: a caller can tighten the limit but not lift it above maxFileBytes.
    QByteArray bytes = readAtMost(file, std::min(limit, maxFileBytes));
    // A read that fails midway leaves partial bytes, which would otherwise pass for the whole
    // file.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

}  // namespace whiskerly
