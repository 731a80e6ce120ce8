#pragma once

#include <QString>
#include <expected>

namespace whiskerly {

enum class InstanceLockError { heldElsewhere, cannotCreateFolder, cannotOpen, cannotLock };

QString toString(InstanceLockError error);

// The advisory lock that keeps a second Mewtide of the same user away from the first one's
// files: flock(2) on "mewtide.lock" in the data folder, taken before any store opens and held
// until the lock is destroyed. The kernel frees it when the process ends, however it ends, so
// no stale lock outlives a crash. The descriptor is closed on exec: children never hold it.
class InstanceLock {
public:
    static inline const QString fileName = QStringLiteral("mewtide.lock");

    // Takes the lock in `folder` without waiting, creating the folder and the file when missing.
    // An existing lock file is opened but never written.
    [[nodiscard]] static std::expected<InstanceLock, InstanceLockError> acquire(const QString& folder);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

private:
    explicit InstanceLock(int fd) : fd_(fd) {}

    int fd_ = -1;
};

}  // namespace whiskerly
