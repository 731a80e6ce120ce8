#pragma once

#include <QString>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace whiskerly {

// The private folder share pictures are written to: a fresh 0700 temporary folder under
// $XDG_RUNTIME_DIR when that is ours and 0700, else under the cache folder. Never a fixed name
// in a shared folder, which anyone could make or symlink first. Made on first use, removed
// with its pictures when this goes (at quit). Main thread only.
class ShareFolder {
public:
    // The bases to try; empty ones are skipped. The default reads $XDG_RUNTIME_DIR and the
    // cache location.
    ShareFolder();
    ShareFolder(QString runtimeBase, QString cacheBase);
    ~ShareFolder();
    ShareFolder(const ShareFolder&) = delete;
    ShareFolder& operator=(const ShareFolder&) = delete;

    std::optional<QString> path();

    // A directory (not a symlink) owned by this user with mode 0700.
    static bool isPrivate(const QString& folder);

private:
    QString runtimeBase_;
    QString cacheBase_;
    std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace whiskerly
