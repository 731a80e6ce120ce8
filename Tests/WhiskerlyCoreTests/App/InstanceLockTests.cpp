/*
 * Checks that the lock on a folder admits one process at a time and survives nobody, using real
 * second processes made with fork. A holder process takes the lock, reports the outcome through a
 * pipe and then sleeps until it is killed. The tests try the same folder from their own process
 * before and after that kill, and also try a folder path that cannot exist.
 */
#include "App/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace whiskerly;

namespace {

// Another process that holds the lock until it is killed.
class LockHolder {
public:
    explicit LockHolder(const QString& folder) {
        // The child sends one byte after its attempt and the parent's read waits for it, so
        // locked_ is settled when the constructor returns.
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            auto lock = InstanceLock::acquire(folder);
            const char answer = lock ? 'y' : 'n';
            [[maybe_unused]] const ssize_t sent = ::write(ready[1], &answer, 1);
            // The child must not leave the constructor, or it would run the rest of the test a
            // second time. Sleeping here also keeps its lock object alive.
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char answer = 0;
        locked_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() { killHard(); }

    bool locked() const { return locked_; }
    void killHard() {
        // The guard makes a second call harmless and matters for safety: kill with a pid of -1
        // signals every process it is allowed to reach.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

TEST(InstanceLock, OneProcessAtATimeAndAKilledHolderFreesIt) {
    QTemporaryDir temp;
    const QString folder = QDir(temp.path()).filePath(QStringLiteral("Whiskerly"));
    LockHolder first(folder);
    ASSERT_TRUE(first.locked()) << "the first process creates the folder and takes the lock";
    const QString lockFile = QDir(folder).filePath(InstanceLock::fileName);
    const QFileInfo before(lockFile);

    const auto second = InstanceLock::acquire(folder);
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error(), InstanceLockError::heldElsewhere);
    const QFileInfo after(lockFile);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.lastModified(), before.lastModified()) << "a refused start writes nothing";

    first.killHard();  // no clean-up ran: the kernel freed the lock
    auto third = InstanceLock::acquire(folder);
    ASSERT_TRUE(third.has_value()) << toString(third.error()).toStdString();
    LockHolder fourth(folder);
    EXPECT_FALSE(fourth.locked());
}

TEST(InstanceLock, AFolderThatCannotBeMadeIsNotTakenForAnotherCopy) {
    QTemporaryDir temp;
    const QString blocked = QDir(temp.path()).filePath(QStringLiteral("file"));
    // The temporary QFile creates an empty file and closes it at once. A folder cannot be made
    // below a regular file, so acquire has to fail.
    QFile(blocked).open(QIODevice::WriteOnly);
    const auto lock = InstanceLock::acquire(QDir(blocked).filePath(QStringLiteral("Whiskerly")));
    ASSERT_FALSE(lock.has_value());
    EXPECT_EQ(lock.error(), InstanceLockError::cannotCreateFolder);
}

}  // namespace
