/*
 * Checks that a monitor turns changes of the reduced-motion preference into a callback and a log
 * line while it is started. The fake preference is the source, and the log capture counts lines
 * apart from callbacks, also after stop() and after the monitor's destruction.
 */
#include "Desktop/MotionPreferenceMonitor.h"

#include "CatPacks/LogCapture.h"
#include "Platform/FakeAppearanceLayers.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

const QString motionMonitorCategory = QStringLiteral("Whiskerly.motion");
const QString motionMonitorLine = QStringLiteral("Accessibility display options changed");

TEST(MotionPreferenceMonitor, ReportsEachChangeOnlyWhileStarted) {
    FakeMotionPreference preference;
    MotionPreferenceMonitor monitor(preference);
    int changes = 0;
    monitor.onChange = [&] { ++changes; };
    LogCapture log;

    // The values alternate through the test, so each call is a real change and a missing count
    // cannot come from an unchanged value.
    preference.setReduce(true);
    EXPECT_EQ(changes, 0) << "not observing before start";
    EXPECT_FALSE(monitor.isObserving());

    monitor.start();
    monitor.start();  // a second start adds no second observation
    EXPECT_TRUE(monitor.isObserving());
    preference.setReduce(false);
    preference.setReduce(true);
    // A second observation left by the repeated start() would make this 4.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(log.linesIn(motionMonitorCategory), QStringList(2, motionMonitorLine)) << "one info line per change";

    monitor.stop();
    EXPECT_FALSE(monitor.isObserving());
    preference.setReduce(false);
    EXPECT_EQ(changes, 2) << "stopped";
    EXPECT_EQ(log.linesIn(motionMonitorCategory).size(), 2);

    monitor.start();
    preference.setReduce(true);
    EXPECT_EQ(changes, 3) << "started again after a stop";
}

TEST(MotionPreferenceMonitor, WithoutACallbackAChangeIsOnlyLogged) {
    // Outlives the monitor in the inner block, so a change can follow destruction without a
    // stop().
    FakeMotionPreference preference;
    LogCapture log;
    {
        MotionPreferenceMonitor monitor(preference);
        monitor.start();
        preference.setReduce(true);
        EXPECT_EQ(log.linesIn(motionMonitorCategory), QStringList{motionMonitorLine});
    }
    // The monitor is gone: its observation went with it.
    preference.setReduce(false);
    EXPECT_EQ(log.linesIn(motionMonitorCategory).size(), 1);
}

}  // namespace
