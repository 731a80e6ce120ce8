/*
 * Serves a look's files from a single container on disk, unpacked whole into memory. `fileNames`
 * and `data` both go through `open`, which returns the cached pack or loads it. One mutex guards
 * `opened_`; it isn't recursive, so no method may call another locking one while holding it.
 */
#include "CatLooks/FilePackSource.h"

#include "CatLooks/CatPackArchive.h"
#include "CatPacks/BoundedRead.h"
#include "Platform/Log.h"

#include <QFile>
#include <QFileInfo>

namespace whiskerly {

FilePackSource::FilePackSource(QString name, QString file) : name_(std::move(name)), file_(std::move(file)) {}

std::shared_ptr<const MemoryPackSource> FilePackSource::open() const {
    // Held during the whole load, so threads that arrive together wait and share one unpacked
    // copy.
    std::lock_guard guard(lock_);
    if (opened_) return opened_;
    const QString shortName = QFileInfo(file_).fileName();
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(Log::catlooks).noquote() << QStringLiteral("%1 doesn't open: %2").arg(shortName, file.errorString());
        return nullptr;
    }
    // Measured before reading, so an oversized file is refused without being loaded.
    if (file.size() > CatPackArchive::maxContainerBytes) {
        qCCritical(Log::catlooks).noquote() << QStringLiteral("%1 doesn't open: larger than a pack may be").arg(shortName);
        return nullptr;
    }
    // One byte past the limit, in case the file grew since it was measured.
    const QByteArray bytes = readAtMost(file, CatPackArchive::maxContainerBytes);
    // A failed read may leave partial bytes, which must not reach `unpack` and be reported as an
    // invalid container.
    if (file.error() != QFileDevice::NoError) {
        qCCritical(Log::catlooks).noquote() << QStringLiteral("%1 doesn't open: %2").arg(shortName, file.errorString());
        return nullptr;
    }
    auto unpacked = CatPackArchive::unpack(bytes);
    if (!unpacked) {
        qCCritical(Log::catlooks).noquote() << QStringLiteral("%1 doesn't open: not a valid pack container").arg(shortName);
        return nullptr;
    }
    // Only success is cached. After a failure the next call tries the file again, and logs again
    // if it still fails.
    opened_ = std::make_shared<const MemoryPackSource>(std::move(*unpacked));
    qCInfo(Log::catlooks).noquote() << QStringLiteral("Opened %1: %2 files").arg(shortName).arg(opened_->files().size());
    return opened_;
}

std::vector<QString> FilePackSource::fileNames() const {
    const auto pack = open();
    return pack ? pack->fileNames() : std::vector<QString>();
}

std::optional<QByteArray> FilePackSource::data(const QString& name) const {
    // The local shared_ptr keeps the pack alive if `release` runs on another thread meanwhile.
    const auto pack = open();
    return pack ? pack->data(name) : std::nullopt;
}

void FilePackSource::release() {
    std::lock_guard guard(lock_);
    opened_.reset();
}

bool FilePackSource::isOpen() const {
    std::lock_guard guard(lock_);
    return opened_ != nullptr;
}

}  // namespace whiskerly
