/*
 * Checks screen rectangle geometry through tables of cases: edges kept as given, a box clamped
 * inside one rectangle, a point tested against several, and a point moved back onto the nearest
 * one. The tables share two constant screens with a gap between them, so a point can lie between
 * the displays and on neither. Y grows upwards, so a point below the bottom edge has a negative y.
 * Each case puts its rule into the trace, which names the case when an expectation fails.
 */
#include "Desktop/ScreenRect.h"

#include "Desktop/SurfaceTestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

const ScreenRect rectMainScreen{0, 0, 1440, 900};
const ScreenRect rectRightScreen{1600, 0, 3520, 1080};  // a 160-point gap between the two

// Width and height are plain max minus min, with no sorting or cut at zero: 20 - 100 gives -80 and
// 10 - 50 gives -40.
TEST(ScreenRect, KeepsInvertedEdgesAsGiven) {
    const ScreenRect inverted{100, 50, 20, 10};
    EXPECT_EQ(inverted.minX, 100);
    EXPECT_EQ(inverted.maxX, 20);
    EXPECT_EQ(inverted.width(), -80);
    EXPECT_EQ(inverted.height(), -40);
}

TEST(ScreenRect, ClampedAppliesTheLowerBoundFirst) {
    struct Case {
        const char* rule;
        ScreenPoint origin;
        double boxWidth, boxHeight;
        ScreenPoint expected;
    };
    // The upper limit is applied last, so it wins when the box does not fit: x 100 passes the
    // lower bound, then is cut to 1440 - 2000 = -560.
    const Case cases[] = {
        {"inside stays", {100, 100}, 50, 50, {100, 100}},
        {"left and below move to the min edges", {-30, -5}, 50, 50, {0, 0}},
        {"right and above stop a box short of the max edges", {1430, 890}, 50, 40, {1390, 860}},
        {"a box wider and taller than the rectangle ends left of and below it", {100, 100}, 2000, 1000, {-560, -100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(rectMainScreen.clamped(c.origin, c.boxWidth, c.boxHeight), c.expected);
    }
}

TEST(ScreenRect, IsOnAnyScreenIncludesAllFourEdges) {
    struct Case {
        const char* rule;
        ScreenPoint point;
        bool expected;
    };
    const Case cases[] = {
        {"min corner", {0, 0}, true},
        {"max x edge", {1440, 400}, true},
        {"max y edge", {700, 900}, true},
        {"max corner", {1440, 900}, true},
        {"on the second screen", {2000, 500}, true},
        {"in the gap between the screens", {1500, 500}, false},
        {"just below the bottom edge", {700, -0.001}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ScreenRect::isOnAnyScreen(c.point, {rectMainScreen, rectRightScreen}), c.expected);
    }
    // Without screens even the origin is on none.
    EXPECT_FALSE(ScreenRect::isOnAnyScreen({0, 0}, {}));
    EXPECT_FALSE(ScreenRect::isOnAnyScreen({50, 50}, {ScreenRect{100, 100, 0, 0}}));
}

TEST(ScreenRect, KeepOnScreenReturnsTheNearestClampedPoint) {
    struct Case {
        const char* rule;
        ScreenPoint point;
        std::vector<ScreenRect> screens;
        ScreenPoint expected;
    };
    // The closest clamped point wins: from x 1500 the candidates 1440 and 1600 are 60 and 100
    // away. At 1520 both are 80 away, so list order decides.
    const Case cases[] = {
        {"a point on an edge is unchanged", {1440, 900}, {rectMainScreen, rectRightScreen}, {1440, 900}},
        {"no screens: unchanged", {-50, -50}, {}, {-50, -50}},
        {"nearer to the main screen", {1500, 500}, {rectMainScreen, rectRightScreen}, {1440, 500}},
        {"nearer to the right screen", {1580, 500}, {rectMainScreen, rectRightScreen}, {1600, 500}},
        {"halfway between: the earlier screen", {1520, 500}, {rectMainScreen, rectRightScreen}, {1440, 500}},
        {"halfway between, order swapped: the earlier screen", {1520, 500}, {rectRightScreen, rectMainScreen}, {1600, 500}},
        {"below both: straight up onto the screen", {700, -80}, {rectMainScreen, rectRightScreen}, {700, 0}},
        {"off a corner", {-10, 950}, {rectMainScreen}, {0, 900}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ScreenRect::keepOnScreen(c.point, c.screens), c.expected);
    }
}

}  // namespace
