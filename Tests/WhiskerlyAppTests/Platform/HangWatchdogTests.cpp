/*
 * Runs a real event loop holding one slow and one quick callback and checks which turns the
 * watchdog reports through onBusy. Each case starts a fresh watchdog on the test's thread, lets
 * the loop run until the quit timer at 200 ms, then looks at the durations collected.
 */
#include "Platform/HangWatchdog.h"

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace whiskerly;

namespace {

TEST(HangWatchdog, ReportsTheLoopTurnsLongerThanItsLimitOnly) {
    struct Case {
        const char* rule;
        double limitMs;
        size_t reports;
    };
    const Case cases[] = {
        {"no limit: a 40 ms turn goes unreported", 0, 0},
        {"a 16 ms limit: the 40 ms turn is reported, the 1 ms one and the idle waits are not", 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        HangWatchdog watchdog(QString(), QStringLiteral("9.9"));
        watchdog.onHang = [](double) {};
        watchdog.busyReportMs = c.limitMs;
        std::vector<double> busy;
        watchdog.onBusy = [&](double ms) { busy.push_back(ms); };
        ASSERT_TRUE(watchdog.start());

        QEventLoop loop;
        QTimer::singleShot(20, &loop, [] { std::this_thread::sleep_for(std::chrono::milliseconds(40)); });
        QTimer::singleShot(120, &loop, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();

        ASSERT_EQ(busy.size(), c.reports);
        if (!busy.empty()) {
            // sleep_for never wakes early, so 40 is a firm floor; the ceiling is loose to allow
            // for a loaded machine.
            EXPECT_GE(busy[0], 40.0);
            EXPECT_LT(busy[0], 1000.0);
        }
    }
}

}  // namespace
