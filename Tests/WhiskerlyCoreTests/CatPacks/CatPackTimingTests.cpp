/*
 * Feeds lists of frame durations in milliseconds to CatPackTiming::convert and checks both the
 * frame rate it picks and how many ticks each frame is repeated for at that rate.
 */
#include "CatPacks/CatPackTiming.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(CatPackTiming, PicksTheClosestRateAndTheLowerOneOnATie) {
    struct Case {
        const char* rule;
        std::vector<int> durations;
        CatPackTiming::Timing expected;
    };
    // At 10 fps one tick lasts 100 ms, so {100, 100, 200} needs repeats {1, 1, 2}. At 20 fps a
    // tick is 50 ms, which turns 250 ms into 5 repeats.
    const Case cases[] = {
        {"no frames", {}, {1, {}}},
        {"10 fps fits exactly; 20 fits too but is not lower", {100, 100, 200}, {10, {1, 1, 2}}},
        {"zero and negative durations count as 1 ms", {0, -5}, {24, {1, 1}}},
        {"a steady 83 ms frame rounds to 12.05 fps, beaten by nothing exact", {83, 83, 83}, {12.05, {1, 1, 1}}},
        {"half a second a frame: 2 fps is exact and first", {500, 500}, {2, {1, 1}}},
        {"one long frame among short ones repeats", {50, 50, 250}, {20, {1, 1, 5}}},
        {"an 800 ms frame: 1.25, 10 and 20 fps are exact; the slowest wins", {800}, {1.25, {1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto timing = CatPackTiming::convert(c.durations);
        EXPECT_DOUBLE_EQ(timing.fps, c.expected.fps);
        EXPECT_EQ(timing.repeats, c.expected.repeats);
    }
}

}  // namespace
