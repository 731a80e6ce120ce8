#include "Platform/SerialQueue.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

using namespace whiskerly;

namespace {

TEST(SerialQueue, RunsWorkInOrderOnItsOwnNamedThread) {
    SerialQueue queue(QStringLiteral("Whiskerly.test"));
    std::vector<int> order;  // touched by the queue only until sync returns
    std::atomic<bool> onQueue{true};
    QString threadName;
    for (int i = 0; i < 100; ++i)
        queue.async([&, i] {
            order.push_back(i);
            onQueue = onQueue && queue.isCurrent();
            threadName = QThread::currentThread()->objectName();
        });
    queue.sync([] {});
    std::vector<int> expected(100);
    for (int i = 0; i < 100; ++i) expected[std::size_t(i)] = i;
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(onQueue);
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_EQ(threadName, QStringLiteral("Whiskerly.test"));
    // A sync from the queue's own work runs in place instead of waiting on itself.
    bool nested = false;
    queue.sync([&] { queue.sync([&] { nested = true; }); });
    EXPECT_TRUE(nested);
}

TEST(SerialQueue, GoingAwayDropsQueuedWorkAndWaitsOnlyForTheJobInProgress) {
    auto queue = std::make_unique<SerialQueue>(QStringLiteral("Whiskerly.test"));
    QSemaphore started;
    QSemaphore allQueued;
    std::atomic<bool> firstFinished{false};
    std::atomic<int> ran{0};
    std::atomic<int> followUpRan{0};
    int dropped = 0;  // the dropped work is answered on this thread
    int followUpDropped = 0;
    SerialQueue* raw = queue.get();
    queue->async([&] {
        started.release();
        // Its 30 ms count from when all the work is queued, however long queueing it took.
        allQueued.acquire();
        QThread::msleep(30);
        firstFinished = true;
        // Work handed in by the last job while the queue goes is dropped as well, at once.
        raw->async([&] { ++followUpRan; }, [&] { ++followUpDropped; });
    });
    constexpr int pending = 10000;
    for (int i = 0; i < pending; ++i) {
        // Each would take a millisecond: ten seconds if the queue ran them out.
        auto work = [&] {
            QThread::msleep(1);
            ++ran;
        };
        if (i % 2 == 0) queue->async(work, [&] { ++dropped; });
        else queue->async(work);
    }
    allQueued.release();
    started.acquire();

    QElapsedTimer clock;
    clock.start();
    queue.reset();
    const qint64 elapsed = clock.elapsed();
    EXPECT_LE(elapsed, 100) << "ms to go away with " << pending << " jobs queued";
    EXPECT_TRUE(firstFinished) << "the job in progress finishes";
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(dropped, pending / 2) << "each dropped job with an answer gives it";
    EXPECT_EQ(followUpRan, 0);
    EXPECT_EQ(followUpDropped, 1);
}

TEST(SerialQueue, AQueueThatGoesAtOnceStillAccountsForEveryJob) {
    // Destroyed while its thread may not have started its loop yet: nothing hangs, and each job
    // either ran or was answered as dropped.
    for (int i = 0; i < 50; ++i) {
        std::atomic<int> ran{0};
        int dropped = 0;
        {
            SerialQueue queue(QStringLiteral("Whiskerly.test"));
            for (int j = 0; j < 3; ++j) queue.async([&] { ++ran; }, [&] { ++dropped; });
        }
        EXPECT_EQ(ran + dropped, 3) << i;
    }
}

}  // namespace
