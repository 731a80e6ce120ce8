/*
 * Drives a PowerMonitor with a hand-set power source and checks when it calls onChange and which
 * values it then reports. A reading reaches the monitor at start, through the source's changed
 * signal or by a refresh call, and only one that differs from the values held leads to a callback.
 * A refresh made on a worker thread still has to call back on the thread that runs the test.
 */
#include "Desktop/PowerMonitor.h"

#include "AppTestSupport.h"

#include <QThread>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class FakePowerSource final : public PowerSource {
public:
    PowerReading value;
    int starts = 0;
    int stops = 0;
    void start() override { ++starts; }
    void stop() override { ++stops; }
    PowerReading reading() const override { return value; }
    // Stores the reading before emitting, so a listener that reads back during the signal gets the
    // new value.
    void set(const PowerReading& next) {
        value = next;
        Q_EMIT changed();
    }
};

TEST(PowerMonitor, CallsBackOnlyWhenAValueChanged) {
    auto* source = new FakePowerSource;
    source->value = {false, 80, false, false};
    PowerMonitor monitor(source);
    int changes = 0;
    monitor.onChange = [&] { ++changes; };

    monitor.start();
    monitor.start();
    EXPECT_EQ(source->starts, 1) << "starting twice starts the source once";
    EXPECT_EQ(changes, 1) << "the first reading differs from the initial values";
    EXPECT_EQ(monitor.batteryPercent(), 80);
    EXPECT_FALSE(monitor.onBattery());

    source->set({true, 80, false, false});
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(monitor.onBattery());
    // The same reading arrives by signal and then by a direct refresh, so both paths have to drop
    // it.
    source->set({true, 80, false, false});
    monitor.refresh();
    EXPECT_EQ(changes, 2) << "an unchanged reading calls nothing";

    source->set({true, 80, true, true});
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(monitor.lowPowerMode());
    EXPECT_TRUE(monitor.thermalHot());

    monitor.stop();
    EXPECT_EQ(source->stops, 1);
    EXPECT_TRUE(monitor.onBattery()) << "stopping keeps the values";
}

TEST(PowerMonitor, ARefreshFromAnotherThreadRunsOnTheMainThread) {
    auto* source = new FakePowerSource;
    PowerMonitor monitor(source);
    monitor.start();
    QThread* calledOn = nullptr;
    monitor.onChange = [&] { calledOn = QThread::currentThread(); };
    // Written without changed(), which leaves the worker's refresh as the only way to notice the
    // new value.
    source->value.thermalHot = true;
    QThread* worker = QThread::create([&] { monitor.refresh(); });
    worker->start();
    worker->wait();
    delete worker;
    ASSERT_TRUE(waitUntil([&] { return calledOn != nullptr; }));
    EXPECT_EQ(calledOn, QThread::currentThread());
}

}  // namespace
