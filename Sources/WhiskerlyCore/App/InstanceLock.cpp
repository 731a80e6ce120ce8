/*
 * Takes an exclusive file lock and ties it to the lifetime of an object. `acquire` creates the
 * folder, opens the file and tries the lock, with a separate error for each step that fails. On
 * success the object owns the descriptor, and closing that descriptor gives the lock up; -1 means
 * it owns none.
 */
#include "App/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace whiskerly {

QString toString(InstanceLockError error) {
    switch (error) {
    case InstanceLockError::heldElsewhere: return QStringLiteral("held by another process");
    case InstanceLockError::cannotCreateFolder: return QStringLiteral("cannot create the data folder");
    case InstanceLockError::cannotOpen: return QStringLiteral("cannot open the lock file");
    case InstanceLockError::cannotLock: return QStringLiteral("cannot lock the lock file");
    }
    return {};
}

std::expected<InstanceLock, InstanceLockError> InstanceLock::acquire(const QString& folder) {
    if (!QDir().mkpath(folder)) return std::unexpected(InstanceLockError::cannotCreateFolder);
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(fileName));
    int fd = -1;
    // A signal can interrupt the call; without the retry that would be reported as a failure to
    // open.
    do {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::unexpected(InstanceLockError::cannotOpen);
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // `errno` is read before `close`, which may overwrite it.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return std::unexpected(held ? InstanceLockError::heldElsewhere : InstanceLockError::cannotLock);
    }
    return InstanceLock(fd);
}

// The source is left with -1, so its destructor cannot close the descriptor and drop the lock.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    // Assigning to itself would otherwise close the very descriptor it has to keep.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace whiskerly
