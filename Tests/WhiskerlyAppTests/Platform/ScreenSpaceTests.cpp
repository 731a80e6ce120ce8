/*
 * Checks the conversion between Qt's top-left coordinates and bottom-left points, in both
 * directions, for rectangles and single points.
 */
#include "Platform/ScreenSpace.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(ScreenSpace, FlipsAboutThePrimaryScreensBottomEdge) {
    struct Case {
        const char* rule;
        QRectF primary;
        QRectF qt;
        Rect points;
    };
    // The new y is the primary's bottom edge less the rectangle's own bottom edge, and x is
    // untouched. For the screen to the left that is (200 + 1080) - (0 + 1024) = 256; below the
    // primary it is 1080 - 2280 = -1200.
    const Case cases[] = {
        {"the primary itself sits on y = 0", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {"a 30-pixel strip at the top is the top of the points", {0, 0, 1920, 1080}, {0, 0, 1920, 30},
         {0, 1050, 1920, 30}},
        {"a primary not at the origin keeps its x and lands on y = 0", {1280, 200, 1920, 1080},
         {1280, 200, 1920, 1080}, {1280, 0, 1920, 1080}},
        {"a screen left of it, higher up", {1280, 200, 1920, 1080}, {0, 0, 1280, 1024}, {0, 256, 1280, 1024}},
        {"a screen below the primary has negative y", {0, 0, 1920, 1080}, {0, 1080, 1920, 1200},
         {0, -1200, 1920, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ScreenSpace::toPoints(c.qt, c.primary), c.points);
        EXPECT_EQ(ScreenSpace::fromPoints(c.points, c.primary), c.qt) << "and back";
    }
}

TEST(ScreenSpace, PointsFlipWithoutAHeight) {
    const QRectF primary(0, 0, 1920, 1080);
    // A point has no height to subtract: 1080 - 0 = 1080, and back again 1080 - 20 = 1060.
    EXPECT_EQ(ScreenSpace::toPoints(QPointF(10, 0), primary), (Point{10, 1080}));
    EXPECT_EQ(ScreenSpace::toPoints(QPointF(10, 1080), primary), (Point{10, 0}));
    EXPECT_EQ(ScreenSpace::fromPoints(Point{700, 20}, primary), QPointF(700, 1060));
}

}  // namespace
