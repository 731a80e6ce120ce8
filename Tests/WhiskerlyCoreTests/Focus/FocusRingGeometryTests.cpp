#include "Focus/FocusRingGeometry.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace whiskerly;

namespace {

constexpr double turn = 2 * std::numbers::pi;

TEST(FocusRingGeometry, RadiusKeepsTheStrokeInsideAndNeverFallsBelowOne) {
    struct Case {
        const char* rule;
        double width, height, lineWidth, radius;
    } cases[] = {
        {"the smaller side decides", 200, 300, 12, 94},
        {"a square frame", 200, 200, 12, 94},
        {"room below the line width", 10, 10, 12, 1},
        {"no room at all", 0, 0, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_DOUBLE_EQ(FocusRingGeometry::radius(c.width, c.height, c.lineWidth), c.radius);
    }
}

TEST(FocusRingGeometry, NoSegmentsGiveNoArcs) { EXPECT_TRUE(FocusRingGeometry::arcs({}, 94, 12).empty()); }

TEST(FocusRingGeometry, ArcsLeaveCapsAndGapsBetweenNeighbours) {
    const double r = 94, line = 12, c = turn * r;
    const auto arcs = FocusRingGeometry::arcs({25, 25, 25, 25}, r, line);
    ASSERT_EQ(arcs.size(), 4u);
    const double cap = line / 2 / c, gap = 3 / c;
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(arcs[i].start, 0.25 * double(i) + cap + gap / 2, 1e-12);
        EXPECT_NEAR(arcs[i].end, 0.25 * double(i + 1) - cap - gap / 2, 1e-12);
        EXPECT_NEAR(arcs[i].length, arcs[i].end - arcs[i].start, 1e-12);
        if (i > 0) {
            EXPECT_NEAR(arcs[i].start - arcs[i - 1].end, 2 * cap + gap, 1e-12);
        }
    }
}

TEST(FocusRingGeometry, ShortBreakKeepsTheMinimumShare) {
    // Eight segments of a four-session cycle on a small ring: the 5-minute breaks would be
    // shorter than their caps and gap in proportion to their minutes.
    const double r = 30, line = 12;
    const std::vector<int> minutes{25, 5, 25, 5, 25, 5, 25, 15};
    const auto arcs = FocusRingGeometry::arcs(minutes, r, line);
    const double minimum = FocusRingGeometry::minimumShare(r, line);
    double before = 0;
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        SCOPED_TRACE(i);
        const double share = i + 1 < arcs.size() ? arcs[i + 1].start - arcs[i].start : 1 - arcs[i].start + arcs[0].start;
        EXPECT_GE(share + 1e-12, minimum);
        EXPECT_GT(arcs[i].length, 0);
        before += share;
    }
    EXPECT_NEAR(before, 1, 1e-9);
}

TEST(FocusRingGeometry, CrowdedRingGivesZeroLengthsNeverNegative) {
    // So many segments on a tiny ring that equal shares leave less than the caps and the gap.
    const std::vector<int> minutes(40, 25);
    const double r = 1, line = 12;
    const auto arcs = FocusRingGeometry::arcs(minutes, r, line);
    ASSERT_EQ(arcs.size(), 40u);
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(arcs[i].length, 0);
        EXPECT_EQ(arcs[i].start, arcs[i].end);
        // Each keeps its own place: equal steps around the ring.
        if (i > 0) {
            EXPECT_NEAR(arcs[i].start - arcs[i - 1].start, 1.0 / 40, 1e-12);
        }
    }
}

}  // namespace
