/*
 * Checks how a stream of activity samples turns into a busy state that is slow to start and slower
 * to end. Each update takes a count of keys and a count of pointer events, and answers only when
 * the state changes: true on becoming busy, false on ceasing to be, nothing otherwise. Starting
 * looks at a sliding window of five samples, while ending needs an unbroken run of quiet ones.
 */
#include "Desktop/BusyDetector.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

using BusySample = std::pair<qint64, qint64>;

TEST(BusyDetector, BecomesBusyAfterThreeActiveSamplesAmongTheLastFive) {
    struct Case {
        const char* rule;
        std::vector<BusySample> samples;
        std::vector<std::optional<bool>> expected;
    };
    const std::optional<bool> none;
    // One key or 40 pointer events make a sample active. In the last case the sixth update sees
    // samples two to six, of which only the second and sixth are active, so two is not enough.
    const Case cases[] = {
        {"keys, quiet, heavy pointer, keys", {{1, 0}, {0, 0}, {0, 45}, {2, 0}}, {none, none, none, true}},
        {"39 pointer events are quiet", {{1, 0}, {0, 39}, {1, 0}, {0, 39}}, {none, none, none, none}},
        {"40 pointer events are active", {{0, 40}, {0, 40}, {0, 40}}, {none, none, true}},
        {"an active sample that slid out of the window no longer counts",
         {{1, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}},
         {none, none, none, none, none, none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        BusyDetector detector;
        for (std::size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_EQ(detector.update(c.samples[i].first, c.samples[i].second), c.expected[i]) << "sample " << i;
        EXPECT_LE(detector.recent().size(), std::size_t(BusyDetector::window));
    }
}

BusyDetector busyAfterThreeActiveSamples() {
    BusyDetector detector;
    // The third call is the one that turns the detector busy; its answer is dropped on purpose.
    for (int i = 0; i < 3; ++i) (void)detector.update(1, 0);
    return detector;
}

TEST(BusyDetector, TheFifteenthQuietSampleEndsBusy) {
    BusyDetector detector = busyAfterThreeActiveSamples();
    ASSERT_TRUE(detector.isBusy());
    for (int i = 1; i <= 14; ++i) ASSERT_EQ(detector.update(0, 0), std::nullopt) << "quiet sample " << i;
    // The change back clears the window and the quiet count as well, so the next busy spell starts
    // from nothing.
    EXPECT_EQ(detector.update(0, 0), false);
    EXPECT_FALSE(detector.isBusy());
    EXPECT_TRUE(detector.recent().empty());
    EXPECT_EQ(detector.quietRun(), 0);

    // Three fresh active samples are needed again.
    EXPECT_EQ(detector.update(1, 0), std::nullopt);
    EXPECT_EQ(detector.update(1, 0), std::nullopt);
    EXPECT_EQ(detector.update(1, 0), true);
}

TEST(BusyDetector, AnActiveSampleRestartsTheQuietCount) {
    BusyDetector detector = busyAfterThreeActiveSamples();
    for (int i = 0; i < 14; ++i) (void)detector.update(0, 0);
    // The detector is already busy, so an active sample reports no change; it only sets the quiet
    // run back to 0. The full fifteen must then pass again.
    EXPECT_EQ(detector.update(0, 50), std::nullopt);
    EXPECT_EQ(detector.quietRun(), 0);
    for (int i = 1; i <= 14; ++i) ASSERT_EQ(detector.update(0, 0), std::nullopt) << "quiet sample " << i;
    EXPECT_EQ(detector.update(0, 0), false);
}

TEST(BusyDetector, ResetForgetsEverything) {
    BusyDetector detector = busyAfterThreeActiveSamples();
    detector.reset();
    EXPECT_FALSE(detector.isBusy());
    EXPECT_TRUE(detector.recent().empty());
    // Had the window survived the reset, this active sample would have made the detector busy at
    // once.
    EXPECT_EQ(detector.update(1, 0), std::nullopt);
}

}  // namespace
