#include "App/LaunchHealth.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;

namespace {

struct BeginCase {
    const char* rule;
    bool inProgress;
    qint64 storedFailures;
    LaunchStatus expected;
};

TEST(LaunchHealth, BeginCountsUnfinishedLaunchesAndDecidesSafeMode) {
    constexpr qint64 top = std::numeric_limits<qint64>::max();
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
    const LaunchStatus third = health.begin();
    EXPECT_TRUE(third.safeMode);
    EXPECT_EQ(third.failedStarts, 2);
    health.markStable();  // the safe-mode launch survives 30 s
    EXPECT_FALSE(store.inProgress());
    EXPECT_EQ(store.failedStarts(), 0);
    EXPECT_EQ(health.begin(), (LaunchStatus{false, 0}));
}

// Counts the writes that would each reach storage.
class CountingStore final : public LaunchHealthStore {
public:
    bool progress = false;
    qint64 failures = 0;
    int writes = 0;
    bool inProgress() const override { return progress; }
    void setInProgress(bool value) override { progress = value, ++writes; }
    qint64 failedStarts() const override { return failures; }
    void setFailedStarts(qint64 count) override { failures = count, ++writes; }
};

TEST(LaunchHealth, MarkingStableWritesOnlyWhatChanges) {
    CountingStore store;
    LaunchHealth health(store);
    health.begin();
    store.writes = 0;
    health.markStable();
    EXPECT_EQ(store.writes, 1) << "a launch after a clean one has no failures to clear";
    EXPECT_FALSE(store.inProgress());

    store.failures = 1;
    store.writes = 0;
    health.markStable();
    EXPECT_EQ(store.writes, 2);
    EXPECT_EQ(store.failedStarts(), 0);
}

TEST(LaunchHealth, AStoredDoubleBeyondTheIntegerRangeStillSaturates) {
    // The file domain stores numbers as JSON, so an outside edit can leave any double there.
    InMemoryUserDefaults defaults;
    defaults.set(UserDefaultsLaunchHealthStore::inProgressKey, true);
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
        FileUserDefaults reader(dir.path(), QStringLiteral("Standard"));
        EXPECT_TRUE(reader.boolean(UserDefaultsLaunchHealthStore::inProgressKey));
    }
    // The next launch after that crash counts it.
    FileUserDefaults nextRun(dir.path(), QStringLiteral("Standard"));
    UserDefaultsLaunchHealthStore nextStore(nextRun);
    EXPECT_EQ(LaunchHealth(nextStore).begin(), (LaunchStatus{false, 1}));
    FileUserDefaults after(dir.path(), QStringLiteral("Standard"));
    EXPECT_EQ(after.integer(UserDefaultsLaunchHealthStore::failedStartsKey), 1);
}

}  // namespace
