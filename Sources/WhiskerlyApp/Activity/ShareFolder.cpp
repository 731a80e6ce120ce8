/*
 * Finds a private folder for share pictures, trying the runtime folder first and the cache folder
 * second. The choice is made on the first call to path() and kept in dir_, so later pictures land
 * in the same place. Both bases are fixed at construction.
 */
#include "Activity/ShareFolder.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace whiskerly {

ShareFolder::ShareFolder()
    : ShareFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QStandardPaths::writableLocation(QStandardPaths::CacheLocation)) {}

ShareFolder::ShareFolder(QString runtimeBase, QString cacheBase)
    : runtimeBase_(std::move(runtimeBase)), cacheBase_(std::move(cacheBase)) {}

// Defined here because the header only forward-declares QTemporaryDir, and the unique_ptr needs
// the full type to delete it.
ShareFolder::~ShareFolder() = default;

// lstat looks at the link itself, so a symlink to a private directory fails the S_ISDIR test. The
// mask compares the permission bits exactly: 0750 is refused, 0700 passes.
bool ShareFolder::isPrivate(const QString& folder) {
    if (folder.isEmpty()) return false;
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}

std::optional<QString> ShareFolder::path() {
    if (dir_ && dir_->isValid()) return dir_->path();
    auto makeIn = [](const QString& base) -> std::unique_ptr<QTemporaryDir> {
        // QTemporaryDir makes its folder 0700 under a random name.
        auto dir = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("mewtide-share-XXXXXX")));
        // Null rather than an invalid object, so that path() sees the failure and goes on to the
        // cache base.
        if (!dir->isValid()) return nullptr;
        return dir;
    };
    if (isPrivate(runtimeBase_)) dir_ = makeIn(runtimeBase_);
    // mkpath also succeeds for a folder that already exists. With neither base usable, dir_ stays
    // null and the next call tries again.
    if (!dir_ && !cacheBase_.isEmpty() && QDir().mkpath(cacheBase_)) dir_ = makeIn(cacheBase_);
    if (!dir_) return std::nullopt;
    return dir_->path();
}

}  // namespace whiskerly
