/*
 * Polls a PresenceMonitor by hand and checks when it reports the user as away, busy or typing.
 * Each poll compares the input counts with the previous ones and asks for the idle time, and its
 * results appear only once that request is answered. Away comes from the idle seconds, busy from
 * several active polls, and a typing poll from a changed key count. start must come first, because
 * it takes the counts that the first poll is compared with.
 */
#include "Desktop/PresenceMonitor.h"

#include "Desktop/FakeInputLayers.h"

#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The two fakes are declared before the monitor that holds their addresses, so they are built
// before it and destroyed after it.
class PresenceMonitorTest : public ::testing::Test {
protected:
    PresenceMonitorTest() {
        monitor.onChange = [this] { ++changes; };
        monitor.onTypingPoll = [this] { ++typingPolls; };
    }
    // One poll answered with the idle seconds, after the counts moved by (keys, pointer).
    void pollWith(std::optional<double> idleSeconds, quint32 keys = 0, quint32 pointer = 0) {
        activity.value.keyPresses += keys;
        activity.value.pointerEvents += pointer;
        monitor.poll();
        // A failed assertion here only leaves this helper; the test that called it carries on with
        // its next line.
        ASSERT_TRUE(idle.answer(idleSeconds));
    }

    FakeInputActivity activity;
    PendingInputIdleTime idle;
    PresenceMonitor monitor{&idle, &activity};
    int changes = 0;
    int typingPolls = 0;
};

TEST_F(PresenceMonitorTest, AwayAtTheFirstPollPastTheThresholdAndBackOnInput) {
    monitor.start();
    pollWith(299);
    EXPECT_FALSE(monitor.isAway());
    EXPECT_EQ(changes, 0);
    // The limit itself counts as away: with the default threshold 299 s is still present and 300 s
    // is not.
    pollWith(300);
    EXPECT_TRUE(monitor.isAway());
    EXPECT_EQ(changes, 1);
    // Still away, so there is no second call; onChange marks transitions, not polls.
    pollWith(302);
    EXPECT_EQ(changes, 1);
    pollWith(0.5);
    EXPECT_FALSE(monitor.isAway());
    EXPECT_EQ(changes, 2);
}

TEST_F(PresenceMonitorTest, ThePollEndsOnlyWhenTheIdleTimeAnswers) {
    monitor.thresholdMinutes = [] { return 1; };
    monitor.start();
    activity.value.keyPresses = 5;
    monitor.poll();
    monitor.poll();  // the first is still waiting
    // The second poll adds no request of its own while one is open, so a single answer completes
    // it.
    EXPECT_EQ(idle.waiting.size(), 1u);
    EXPECT_EQ(typingPolls, 0) << "nothing happens before the answer";
    ASSERT_TRUE(idle.answer(600));
    EXPECT_TRUE(monitor.isAway());
    EXPECT_EQ(typingPolls, 1);

    // No usable answer: no away change, but the counts are still taken.
    pollWith(std::nullopt, 1);
    pollWith(std::numeric_limits<double>::quiet_NaN(), 1);
    pollWith(-4, 1);
    EXPECT_TRUE(monitor.isAway());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(typingPolls, 4);
}

TEST_F(PresenceMonitorTest, BusyFromDeltasThatWrapAround) {
    // Both counters start just below the top of their 32-bit range, so each passes zero during the
    // test. Differences have to be taken in unsigned arithmetic: from 2^32 - 2 to 1 is 3 keys,
    // while a plain comparison would see the count fall.
    activity.value = {std::numeric_limits<quint32>::max() - 1, std::numeric_limits<quint32>::max() - 10};
    monitor.start();
    pollWith(1, 3, 0);     // keys wrap from 2^32 - 2 to 1
    pollWith(1, 0, 0);
    pollWith(1, 0, 45);    // the pointer wraps past 2^32 too: 45 events
    EXPECT_FALSE(monitor.isBusy());
    EXPECT_EQ(changes, 0);
    // This is the third poll with enough input, after the 3 keys and the 45 pointer events. The
    // quiet poll in between neither counts nor clears the earlier ones.
    pollWith(1, 1, 0);
    EXPECT_TRUE(monitor.isBusy());
    EXPECT_EQ(changes, 1);
}

TEST_F(PresenceMonitorTest, GoingAwayEndsBusyAndPausesBusyDetection) {
    monitor.start();
    for (int i = 0; i < 3; ++i) pollWith(1, 2);
    ASSERT_TRUE(monitor.isBusy());
    ASSERT_EQ(changes, 1);

    pollWith(400);
    EXPECT_TRUE(monitor.isAway());
    EXPECT_FALSE(monitor.isBusy());
    EXPECT_EQ(changes, 2) << "one call for both changes";

    for (int i = 0; i < 5; ++i) pollWith(400 + i, 0, 500);
    EXPECT_FALSE(monitor.isBusy()) << "heavy pointer use while away never makes the user busy";
    EXPECT_EQ(changes, 2);

    // Back: busy starts again from an empty window.
    pollWith(0, 1);
    EXPECT_FALSE(monitor.isAway());
    EXPECT_EQ(changes, 3);
    // The poll that ended the absence was the first active one, so this is the second and the next
    // one reaches three.
    pollWith(1, 1);
    EXPECT_FALSE(monitor.isBusy());
    pollWith(1, 1);
    EXPECT_TRUE(monitor.isBusy());
}

TEST_F(PresenceMonitorTest, TypingPollsFollowEveryChangeOfTheKeyCount) {
    monitor.start();
    pollWith(1, 1);
    // Pointer events alone are no typing, so five polls give four calls.
    pollWith(1, 0, 100);
    pollWith(1, 4);
    pollWith(400, 1);  // becoming away
    pollWith(401, 1);  // while away
    EXPECT_EQ(typingPolls, 4);
}

TEST_F(PresenceMonitorTest, StartTakesTheBaselineOnce) {
    activity.value.keyPresses = 1000;
    monitor.start();
    monitor.start();
    EXPECT_TRUE(monitor.isRunning());
    EXPECT_EQ(activity.starts, 1) << "the input counts are started with the monitor";
    // A second start that read the counts again would move the baseline and lose the keys pressed
    // in between.
    EXPECT_EQ(activity.reads, 1);
    pollWith(1);
    EXPECT_EQ(typingPolls, 0) << "keys before the start are not typing";
    monitor.stop();
    EXPECT_FALSE(monitor.isRunning());
}

}  // namespace
