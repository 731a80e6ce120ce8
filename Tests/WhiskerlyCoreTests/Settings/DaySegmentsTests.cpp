/*
 * Checks how a span in minutes of the day is cut at 360 and 1080 into pieces of start, length and
 * band. A span whose end is below its start runs through midnight, and its evening pieces come
 * first.
 */
#include "Settings/DaySegments.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using DaySegments::Band;
using Segments = std::vector<DaySegments::Segment>;

namespace {

TEST(DaySegmentsTests, CutAlongTheBands) {
    struct Case {
        const char* rule;
        double start;
        double end;
        Segments expected;
    };
    // The end is exclusive: 0 to 1439 gives 360 + 720 + 359 = 1439 minutes, so minute 1439 is in
    // no piece.
    const Case cases[] = {
        {"09:00-18:00 is one day piece", 540, 1080, {{540, 540, Band::day}}},
        {"05:00-20:00 crosses both edges", 300, 1200,
         {{300, 60, Band::night}, {360, 720, Band::day}, {1080, 120, Band::night}}},
        {"overnight: evening first, then morning", 1320, 360, {{1320, 120, Band::night}, {0, 360, Band::night}}},
        {"00:00-23:59 leaves the last minute", 0, 1439,
         {{0, 360, Band::night}, {360, 720, Band::day}, {1080, 359, Band::night}}},
        {"overnight into the day band", 1200, 600,
         {{1200, 240, Band::night}, {0, 360, Band::night}, {360, 240, Band::day}}},
        {"ending at midnight", 1080, 0, {{1080, 360, Band::night}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(DaySegments::of(c.start, c.end), c.expected);
    }
}

}  // namespace
