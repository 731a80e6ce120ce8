#include "StatusItem/CapsuleOutline.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace whiskerly;

namespace {

TEST(CapsuleOutline, TwoHundredAndOnePointsFromTheTopMiddleClockwise) {
    // The ring's track: 32 × 19 with its origin at (1, 1.5).
    const Rect track(1, 1.5, 32, 19);
    const auto points = CapsuleOutline::chipOutline(track);
    ASSERT_EQ(points.size(), 201u);
    const double r = 9.5;
    const double s = 32 - 2 * r;
    const double perimeter = 2 * M_PI * r + 2 * s;
    auto near = [](Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-9; };
    EXPECT_TRUE(near(points[0], {track.midX(), track.maxY()}));
    EXPECT_TRUE(near(points[200], points[0]));
    // Every step covers the same length of outline, so neighbours are never farther apart.
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_LE(std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y), perimeter / 200 + 1e-9);
    // Clockwise with y up: the first steps run right along the top.
    EXPECT_GT(points[1].x, points[0].x);
    EXPECT_DOUBLE_EQ(points[1].y, track.maxY());
    // Half way round is the middle of the bottom edge, a quarter the right cap's far point.
    EXPECT_TRUE(near(points[100], {track.midX(), track.minY()}));
    EXPECT_TRUE(near(points[50], {track.maxX(), track.midY()}));
    EXPECT_TRUE(near(points[150], {track.minX(), track.midY()}));
    // The caps stay on their circles.
    for (const Point& p : points) {
        if (p.x > track.maxX() - r)
            EXPECT_NEAR(std::hypot(p.x - (track.maxX() - r), p.y - track.midY()), r, 1e-9);
        else if (p.x < track.minX() + r)
            EXPECT_NEAR(std::hypot(p.x - (track.minX() + r), p.y - track.midY()), r, 1e-9);
        else
            EXPECT_TRUE(std::abs(p.y - track.maxY()) < 1e-9 || std::abs(p.y - track.minY()) < 1e-9);
    }
}

TEST(CapsuleOutline, ACircleHasNoStraightPart) {
    const auto points = CapsuleOutline::chipOutline(Rect(0, 0, 10, 10));
    ASSERT_EQ(points.size(), 201u);
    for (const Point& p : points) EXPECT_NEAR(std::hypot(p.x - 5, p.y - 5), 5, 1e-9);
}

TEST(CapsuleOutline, StrokeEnd) {
    struct Case {
        double fraction;
        int end;
    };
    const Case cases[] = {{0, 0}, {-0.5, 0}, {1e-6, 1}, {1.0 / 48, 4}, {0.5, 100}, {1, 200}, {1.7, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(CapsuleOutline::strokeEnd(c.fraction), c.end);
    }
}

}  // namespace
