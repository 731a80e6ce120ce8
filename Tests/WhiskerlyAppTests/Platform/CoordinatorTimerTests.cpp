#include "Platform/CoordinatorTimer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace whiskerly;

namespace {

// Real timers on the test's event loop: the checks compare firings with each other and with
// the earliest allowed moment, which stay true on a loaded machine.
class CoordinatorTimerTest : public ::testing::Test {
protected:
    CoordinatorTimerTest() { clock.start(); }

    void runFor(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A plain precise timer: a wake-up the thread makes anyway, like a frame being drawn.
    void otherWakeUpsEvery(int ms, bool repeats = true) {
        other.setTimerType(Qt::PreciseTimer);
        other.setSingleShot(!repeats);
        QObject::connect(&other, &QTimer::timeout, [this] { otherFirings.push_back(clock.elapsed()); });
        other.start(ms);
    }

    QElapsedTimer clock;
    QtCoordinatorTimer timer;
    QTimer other;
    std::vector<qint64> firings;
    std::vector<qint64> otherFirings;
};

TEST_F(CoordinatorTimerTest, ATolerantTimerFiresInAWakeUpMadeWithinItsTolerance) {
    timer.start(0.3, 0.9, false, [this] { firings.push_back(clock.elapsed()); });
    otherWakeUpsEvery(500, false);
    runFor(1500);
    ASSERT_EQ(otherFirings.size(), 1u);
    ASSERT_EQ(firings.size(), 1u);
    EXPECT_GE(firings[0], otherFirings[0]);
    // In the same pass of the loop, far ahead of its own deadline at 1.2 s.
    EXPECT_LT(firings[0] - otherFirings[0], 100);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(CoordinatorTimerTest, AWakeUpBeforeTheIntervalHasPassedDoesNotFireIt) {
    timer.start(0.4, 0.4, false, [this] { firings.push_back(clock.elapsed()); });
    otherWakeUpsEvery(100);
    runFor(1200);
    ASSERT_EQ(firings.size(), 1u);
    EXPECT_GE(firings[0], 400);
}

TEST_F(CoordinatorTimerTest, WithoutOtherWakeUpsItFiresAtTheEndOfItsToleranceAtTheLatest) {
    timer.start(0.1, 0.2, false, [this] { firings.push_back(clock.elapsed()); });
    runFor(1000);
    ASSERT_EQ(firings.size(), 1u);
    EXPECT_GE(firings[0], 100);
}

TEST_F(CoordinatorTimerTest, ARepeatingTolerantTimerKeepsSharingTheWakeUpsItFound) {
    // A 0.2 s tick beside 4 frames a second: every tick after the first rides a frame.
    timer.start(0.2, 0.15, true, [this] { firings.push_back(clock.elapsed()); });
    otherWakeUpsEvery(250);
    runFor(1400);
    ASSERT_GE(firings.size(), 4u);
    for (const qint64 at : firings) {
        SCOPED_TRACE(at);
        const auto frame = std::find_if(otherFirings.rbegin(), otherFirings.rend(), [at](qint64 f) { return f <= at; });
        ASSERT_NE(frame, otherFirings.rend());
        EXPECT_LT(at - *frame, 50);
    }
    for (size_t i = 1; i < firings.size(); ++i) EXPECT_GE(firings[i] - firings[i - 1], 200);
}

TEST_F(CoordinatorTimerTest, StoppingFromItsOwnActionOrBeforeItIsDueEndsIt) {
    int count = 0;
    timer.start(0.1, 0.1, true, [this, &count] {
        ++count;
        timer.stop();
    });
    otherWakeUpsEvery(50);
    runFor(600);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(timer.isActive());

    timer.start(0.2, 0.2, false, [this] { firings.push_back(clock.elapsed()); });
    timer.stop();
    runFor(600);
    EXPECT_TRUE(firings.empty());
}

TEST_F(CoordinatorTimerTest, WithoutToleranceItRepeatsOnItsOwnGrid) {
    timer.start(0.1, 0, true, [this] { firings.push_back(clock.elapsed()); });
    runFor(550);
    timer.stop();
    ASSERT_GE(firings.size(), 3u);
    EXPECT_GE(firings[0], 100);
}

}  // namespace
