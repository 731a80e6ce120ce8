/*
 * Checks that a new call replaces the pending one and that the survivor runs once after the delay.
 * Two tests use the main-queue debouncer with real delays; one uses a hand-driven scheduler, whose
 * tokens let a cancelled entry be skipped when the queue is run.
 */
#include "Platform/Debouncer.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::waitUntil;

namespace {

// A manual scheduler: work is kept until the test runs it.
struct ManualScheduler {
    std::vector<std::pair<int, std::function<void()>>> queued;
    std::vector<int> cancelled;
    int next = 0;

    // Both callbacks capture this, so the scheduler must stay at its address for as long as the
    // debouncer is used.
    Debouncer<int> make() {
        return Debouncer<int>(
            [this](std::function<void()> work) {
                queued.emplace_back(next, std::move(work));
                return next++;
            },
            [this](const int& token) { cancelled.push_back(token); });
    }
    void runAll() {
        // Running from a copy lets work schedule more work without changing the list being walked;
        // such additions wait for the next runAll.
        auto copy = queued;
        queued.clear();
        for (auto& [token, work] : copy)
            if (std::find(cancelled.begin(), cancelled.end(), token) == cancelled.end()) work();
    }
};

TEST(Debouncer, ABurstRunsOnlyTheLastCallAfterTheDelay) {
    auto debouncer = makeMainQueueDebouncer(0.35);
    std::vector<int> ran;
    QElapsedTimer clock;
    clock.start();
    qint64 thirdCallAt = 0, ranAt = 0;
    debouncer.call([&] { ran.push_back(1); });
    // Calls at about 0, 100 and 200 ms each fall inside the 350 ms delay of the one before, so
    // only the third may run, at about 550 ms.
    QTimer::singleShot(100, [&] { debouncer.call([&] { ran.push_back(2); }); });
    QTimer::singleShot(200, [&] {
        thirdCallAt = clock.elapsed();
        debouncer.call([&] {
            ran.push_back(3);
            ranAt = clock.elapsed();
        });
    });
    ASSERT_TRUE(waitUntil([&] { return !ran.empty(); }, 3000));
    waitUntil([] { return false; }, 450);  // nothing else may follow
    EXPECT_EQ(ran, std::vector<int>{3});
    // Allows 10 ms of timer slack below the 350 ms delay.
    EXPECT_GE(ranAt - thirdCallAt, 340);
    EXPECT_FALSE(debouncer.hasPending());
}

TEST(Debouncer, ASingleCallRunsOnceAndLeavesNothingPending) {
    ManualScheduler scheduler;
    auto debouncer = scheduler.make();
    int runs = 0;
    debouncer.call([&] { ++runs; });
    EXPECT_TRUE(debouncer.hasPending());
    scheduler.runAll();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(debouncer.hasPending());
    debouncer.call([&] { ++runs; });
    EXPECT_TRUE(scheduler.cancelled.empty());  // nothing was pending to cancel
    scheduler.runAll();
    EXPECT_EQ(runs, 2);
}

TEST(Debouncer, PendingWorkOutlivesTheDebouncer) {
    int runs = 0;
    {
        auto debouncer = makeMainQueueDebouncer(0.05);
        // The debouncer is destroyed at the end of this block, normally well before the 50 ms are
        // up, and the work must still run.
        debouncer.call([&] { ++runs; });
    }
    EXPECT_TRUE(waitUntil([&] { return runs == 1; }, 2000));
}

}  // namespace
