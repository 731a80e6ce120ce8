/*
 * Checks how two stored markers, a launch in progress and a count of failed starts, decide whether
 * the next launch runs in safe mode. Each begin reads what the last launch left, counts it as
 * failed if it never finished, and sets the in-progress marker; markStable clears both again. When
 * the disk has no room for that, a separate mark stands in for it and is spent by the next begin.
 * The tests run this against defaults in memory, a simulated disk, real files, and a small mounted
 * disk that is really filled.
 */
#include "App/LaunchHealth.h"

#include "Platform/FailingWrites.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace whiskerly {
// Failures name the status instead of dumping its bytes.
void PrintTo(const LaunchStatus& status, std::ostream* out) {
    *out << "{safeMode " << (status.safeMode ? "true" : "false") << ", failedStarts " << status.failedStarts << "}";
}
}  // namespace whiskerly

namespace {

// The two markers as the previous launch left them, and the status the next begin must derive from
// them.
struct BeginCase {
    const char* rule;
    bool inProgress;
    qint64 storedFailures;
    LaunchStatus expected;
};

TEST(LaunchHealth, BeginCountsUnfinishedLaunchesAndDecidesSafeMode) {
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    // Safe mode starts at a count of 2. With a launch in progress and 1 stored, begin counts 1 + 1
    // = 2 and turns it on; with 2 stored and no launch in progress nothing is added, but 2 is
    // still enough.
    const BeginCase cases[] = {
        {"fresh install starts normally", false, 0, {false, 0}},
        {"one unfinished launch is counted, still normal", true, 0, {false, 1}},
        {"the second unfinished launch in a row gives safe mode", true, 1, {true, 2}},
        {"a count edited from outside is kept when the last launch finished", false, 2, {true, 2}},
        {"a huge stored count saturates instead of overflowing", true, top, {true, top}},
        {"one below the top reaches the top", true, top - 1, {true, top}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        InMemoryUserDefaults defaults;
        defaults.set(UserDefaultsLaunchHealthStore::inProgressKey, c.inProgress);
        defaults.set(UserDefaultsLaunchHealthStore::failedStartsKey, c.storedFailures);
        UserDefaultsLaunchHealthStore store(defaults);
        LaunchHealth health(store);
        EXPECT_EQ(health.begin(), c.expected);
        // The new count must be stored as well as returned, or the next launch would start
        // counting from the old one.
        EXPECT_EQ(store.failedStarts(), c.expected.failedStarts);
        EXPECT_TRUE(store.inProgress()) << "a launch is in progress after begin, safe mode or not";
    }
}

TEST(LaunchHealth, ASequenceOfCrashesEntersSafeModeAndAStableLaunchLeavesIt) {
    InMemoryUserDefaults defaults;
    UserDefaultsLaunchHealthStore store(defaults);
    LaunchHealth health(store);
    EXPECT_FALSE(health.begin().safeMode);  // crashes
    EXPECT_FALSE(health.begin().safeMode);  // crashes again
    // The first begin finds nothing unfinished and counts 0, the second finds the first and counts
    // 1, and this one finds the second and counts 2.
    const LaunchStatus third = health.begin();
    EXPECT_TRUE(third.safeMode);
    EXPECT_EQ(third.failedStarts, 2);
    health.markStable();  // the safe-mode launch survives 30 s
    EXPECT_FALSE(store.inProgress());
    EXPECT_EQ(store.failedStarts(), 0);
    EXPECT_EQ(health.begin(), (LaunchStatus{false, 0}));
}

// What a disk holds between launches, and a disk that can fill up: a full one refuses every
// write of the markers but still takes the empty mark, unless that is refused too.
class DiskLaunchStore final : public LaunchHealthStore {
public:
    bool progress = false;
    qint64 failures = 0;
    bool mark = false;
    bool full = false;
    bool markRefused = false;
    // Counts accepted marker writes only. Refused writes and changes to the mark leave it alone.
    int writes = 0;

    bool inProgress() const override { return progress; }
    DefaultsWrite setInProgress(bool value) override { return write(progress, value); }
    qint64 failedStarts() const override { return failures; }
    DefaultsWrite setFailedStarts(qint64 count) override { return write(failures, count); }
    bool stableWithoutRoom() const override { return mark; }
    // Does not look at full, because the mark is the one thing a full disk still takes. Only
    // markRefused stops it.
    bool recordStableWithoutRoom() override {
        if (markRefused) return false;
        mark = true;
        return true;
    }
    void clearStableWithoutRoom() override { mark = false; }

private:
    template <typename T>
    DefaultsWrite write(T& field, T value) {
        // A refused write leaves the field at its old value, so the next launch sees what was
        // stored before the disk filled up.
        if (full) return DefaultsWrite::noSpace;
        field = value;
        ++writes;
        return DefaultsWrite::saved;
    }
};

TEST(LaunchHealth, MarkingStableWritesOnlyWhatChanges) {
    DiskLaunchStore store;
    LaunchHealth health(store);
    health.begin();
    // Drops the writes made by begin, so that only those of markStable are counted.
    store.writes = 0;
    health.markStable();
    EXPECT_EQ(store.writes, 1) << "a launch after a clean one has no failures to clear";
    EXPECT_FALSE(store.inProgress());

    // Set directly, as if an earlier launch had failed. The in-progress marker takes one write and
    // clearing the count takes the second.
    store.failures = 1;
    store.writes = 0;
    health.markStable();
    EXPECT_EQ(store.writes, 2);
    EXPECT_EQ(store.failedStarts(), 0);
    EXPECT_FALSE(store.mark) << "no mark while there is room";
}

// The ways a simulated launch can end. A crash never reaches markStable; the two full-disk ends
// reach it but have their marker writes refused, and the last of them loses the mark too.
enum class LaunchEnd { cleanQuit, fullDiskQuit, fullDiskQuitNoMark, crash };

TEST(LaunchHealth, AFullDiskAtQuitIsNoFailedStartButACrashIs) {
    using enum LaunchEnd;
    struct Case {
        const char* rule;
        std::vector<LaunchEnd> ends;
        LaunchStatus next;
    };
    // For a crash followed by a full-disk quit, the second begin stores a count of 1 and the quit
    // can only leave the mark. The markers still say 1 and in progress, yet the next begin finds
    // the mark and gives 0 instead of 2.
    const Case cases[] = {
        {"a clean stop", {cleanQuit}, {false, 0}},
        {"a real crash", {crash}, {false, 1}},
        {"a full disk at quit", {fullDiskQuit}, {false, 0}},
        {"two full-disk quits in a row give no safe mode", {fullDiskQuit, fullDiskQuit}, {false, 0}},
        {"two crashes in a row give safe mode", {crash, crash}, {true, 2}},
        {"a full-disk quit after a crash clears its count", {crash, fullDiskQuit}, {false, 0}},
        {"a crash after a full-disk quit counts from nothing", {fullDiskQuit, crash}, {false, 1}},
        {"a full disk that refuses even the mark counts", {fullDiskQuitNoMark}, {false, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        DiskLaunchStore store;
        for (LaunchEnd end : c.ends) {
            // A new object for each launch, so anything carried over has to come from the store.
            LaunchHealth health(store);
            health.begin();
            // The disk fills only after begin, so the in-progress marker is already stored and
            // cannot be cleared by markStable.
            store.full = end != cleanQuit && end != crash;
            store.markRefused = end == fullDiskQuitNoMark;
            if (end != crash) health.markStable();
            // The disk has room again by the next launch.
            store.full = false;
            store.markRefused = false;
        }
        LaunchHealth next(store);
        EXPECT_EQ(next.begin(), c.next);
        EXPECT_TRUE(store.inProgress());
        EXPECT_FALSE(store.mark) << "the mark is spent by the launch that reads it";
    }
}

TEST(LaunchHealth, AStillFullDiskAtTheNextLaunchKeepsCountingItsCrashes) {
    DiskLaunchStore store;
    LaunchHealth(store).begin();
    store.full = true;
    LaunchHealth(store).markStable();
    // Still full: the mark is spent though nothing can be written, and the launch crashes.
    EXPECT_EQ(LaunchHealth(store).begin(), (LaunchStatus{false, 0}));
    store.full = false;
    // The in-progress marker still stands from the first launch, since later writes were refused.
    // With the mark already spent, this begin counts 0 + 1 = 1.
    EXPECT_EQ(LaunchHealth(store).begin(), (LaunchStatus{false, 1})) << "that crash counts";
}

TEST(LaunchHealth, AStoredDoubleBeyondTheIntegerRangeStillSaturates) {
    // The file domain stores numbers as JSON, so an outside edit can leave any double there.
    InMemoryUserDefaults defaults;
    defaults.set(UserDefaultsLaunchHealthStore::inProgressKey, true);
    // The largest qint64 is about 9.2e18, and converting a larger double to it is undefined in
    // C++. The value must be clamped before the conversion, and adding this unfinished launch must
    // then not overflow.
    defaults.set(UserDefaultsLaunchHealthStore::failedStartsKey, 1e30);
    UserDefaultsLaunchHealthStore store(defaults);
    EXPECT_EQ(LaunchHealth(store).begin(), (LaunchStatus{true, std::numeric_limits<qint64>::max()}));
}

TEST(LaunchHealth, MarkersReachTheFileBeforeBeginReturns) {
    // A crash right after begin must still leave the markers on disk: a second reader of the
    // same domain, built after begin, sees them without any explicit save.
    QTemporaryDir dir;
    FileUserDefaults defaults(dir.path(), QStringLiteral("Standard"));
    UserDefaultsLaunchHealthStore store(defaults);
    LaunchHealth health(store);
    health.begin();
    {
        // Built while the first defaults object is still alive, so neither its destructor nor a
        // later save can be what put the marker in the file.
        FileUserDefaults reader(dir.path(), QStringLiteral("Standard"));
        EXPECT_TRUE(reader.boolean(UserDefaultsLaunchHealthStore::inProgressKey));
    }
    // The next launch after that crash counts it.
    FileUserDefaults nextRun(dir.path(), QStringLiteral("Standard"));
    UserDefaultsLaunchHealthStore nextStore(nextRun);
    EXPECT_EQ(LaunchHealth(nextStore).begin(), (LaunchStatus{false, 1}));
    // Reads through a fresh object again, so the count of 1 cannot come from what nextRun holds in
    // memory.
    FileUserDefaults after(dir.path(), QStringLiteral("Standard"));
    EXPECT_EQ(after.integer(UserDefaultsLaunchHealthStore::failedStartsKey), 1);
}

// In a forked child only: a private mount namespace (inside a user namespace when not root) with
// a tmpfs of `bytes` at `folder`. False when the system allows neither.
bool mountSmallDisk(const QString& folder, int bytes) {
    // Both ids are read before unshare. Inside a new user namespace they show up as the overflow
    // id until the maps are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // Root may create a mount namespace directly. Another user needs a user namespace with it,
    // which grants the rights to mount inside.
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0) return false;
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        const auto put = [](const char* path, const QByteArray& text) {
            QFile file(QString::fromLatin1(path));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        // The order matters: the kernel lets an unprivileged process write gid_map only after
        // setgroups is denied. Each map covers a single id and maps it to itself, for example
        // "1000 1000 1".
        if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", QByteArray::number(uid) + " " + QByteArray::number(uid) + " 1") ||
            !put("/proc/self/gid_map", QByteArray::number(gid) + " " + QByteArray::number(gid) + " 1"))
            return false;
    }
    // Nothing mounted here may reach the test's own namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const QByteArray options = "size=" + QByteArray::number(bytes);
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

// Fills the disk under `folder` with one file until a write is refused.
bool fillDisk(const QString& folder) {
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    // Unbuffered, so that every write goes to the system at once. With a buffer, QFile could
    // accept a block that the disk has no room for.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray block(4096, 'x');
    // The limit of 100000 blocks of 4096 bytes, about 410 MB, ends the loop if the disk is not the
    // small one. A short write counts as full, so the last partial block is used up too.
    for (int i = 0; i < 100000; ++i)
        if (filler.write(block) != block.size()) return true;
    return false;
}

TEST(LaunchHealth, AQuitOnARealFullDiskIsMarkedStableWithoutTheMarkers) {
    QTemporaryDir dir;
    const QString disk = QDir(dir.path()).filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString folder = QDir(disk).filePath(QStringLiteral("Whiskerly"));
    const QString markPath = UserDefaultsLaunchHealthStore::stableMarkPath(folder);
    // The mount and the filled disk belong to a child process, so the test's own process keeps its
    // view of the file system. The child describes each step as text, which is compared as a whole
    // at the end.
    const std::string answer = inChildWithFileSizeLimit(RLIM_INFINITY, [&]() -> std::string {
        // 256 KiB is 64 blocks of 4096 bytes, so the disk fills after a few writes.
        if (!mountSmallDisk(disk, 256 * 1024)) return "<no small disk>";
        std::string seen;
        // Two rounds, because safe mode needs a count of 2: if full-disk quits were counted, the
        // second begin would show 1 and the last one 2 with safe mode.
        for (int quit = 1; quit <= 2; ++quit) {
            {
                FileUserDefaults defaults(folder, QStringLiteral("Mewtide"));
                UserDefaultsLaunchHealthStore store(defaults, markPath);
                const LaunchStatus status = LaunchHealth(store).begin();
                seen += "begin " + std::to_string(status.failedStarts) + (status.safeMode ? " safe" : "") + ";";
            }
            if (!fillDisk(disk)) return seen + "<disk never filled>";
            // A new counter for each round, so both rounds are expected to note exactly one
            // message.
            MessageCount noted(QStringLiteral("No space left on the disk for the launch markers"));
            {
                // The defaults are opened again on the full disk, so markStable works from what
                // the file holds and not from the object that begin used.
                FileUserDefaults defaults(folder, QStringLiteral("Mewtide"));
                UserDefaultsLaunchHealthStore store(defaults, markPath);
                LaunchHealth(store).markStable();
                seen += std::string(defaults.lastWrite() == DefaultsWrite::noSpace ? "no space" : "written") + ";";
            }
            // Looks at the file through a third object: the marker that begin wrote must still be
            // there, because clearing it found no room.
            FileUserDefaults reader(folder, QStringLiteral("Mewtide"));
            seen += std::string(reader.boolean(UserDefaultsLaunchHealthStore::inProgressKey) ? "marker kept" : "marker cleared") +
                    (QFile::exists(markPath) ? ", marked" : "") + ", noted " + std::to_string(noted.count()) + ";";
            // Makes room again, so that the next begin can store its markers.
            QFile::remove(QDir(disk).filePath(QStringLiteral("filler")));
        }
        FileUserDefaults defaults(folder, QStringLiteral("Mewtide"));
        UserDefaultsLaunchHealthStore store(defaults, markPath);
        const LaunchStatus status = LaunchHealth(store).begin();
        // The mark is looked for after begin. The expected text ends without ", marked", which
        // shows that begin removed the file.
        seen += "begin " + std::to_string(status.failedStarts) + (status.safeMode ? " safe" : "") +
                (QFile::exists(markPath) ? ", marked" : "");
        return seen;
    });
    // Creating namespaces can be forbidden on a system, which says nothing about the launch
    // markers, so the test is skipped there and does not fail.
    if (answer == "<no small disk>") GTEST_SKIP() << "no mount namespace for a small disk here";
    EXPECT_EQ(answer, "begin 0;no space;marker kept, marked, noted 1;"
                      "begin 0;no space;marker kept, marked, noted 1;"
                      "begin 0");
}

}  // namespace
