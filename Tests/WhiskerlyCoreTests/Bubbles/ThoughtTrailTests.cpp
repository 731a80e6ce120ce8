/*
 * Checks the static calculations that place a thought bubble beside a head: which side it opens
 * to, where its panel lands in the visible frame, where the trail picture sits inside it and how
 * its links are ordered. The side is an input to the panel origin, the tail flip and the link
 * order. No state is shared, so the tests can run in any order.
 */
#include "Bubbles/ThoughtTrail.h"

#include <QString>
#include <gtest/gtest.h>

using namespace whiskerly;
using Side = ThoughtTrail::Side;

namespace {

// The frame spans x 100 to 1100 and y 50 to 750, with y growing upward, so an origin is the
// panel's lower left corner.
const ScreenBox kTrailVisible{100, 50, 1000, 700};  // midX 600

TEST(ThoughtTrail, SideOfTheHead) {
    EXPECT_EQ(ThoughtTrail::side(599.9, kTrailVisible), Side::right);
    EXPECT_EQ(ThoughtTrail::side(600, kTrailVisible), Side::left) << "exactly mid-frame opens left";
    EXPECT_EQ(ThoughtTrail::side(900, kTrailVisible), Side::left);
    EXPECT_TRUE(ThoughtTrail::flipsTail(Side::right));
    EXPECT_FALSE(ThoughtTrail::flipsTail(Side::left));
}

TEST(ThoughtTrail, PanelOrigin) {
    struct Case {
        const char* rule;
        double headX, headTop;
        Side side;
        double width, height, tipLift;
        Point expected;
    };
    // Opening right gives x = headX - 0.28 * width, 400 - 56 = 344; opening left gives headX -
    // 0.72 * width, 800 - 144 = 656. The result is then clamped: a head at 120 would give -24 and
    // ends at 100. A panel too big for the frame keeps to the left or bottom edge.
    const Case cases[] = {
        {"opening right: the head 28 % in from the left edge", 400, 300, Side::right, 200, 150, 10, {344, 292}},
        {"opening left: the head 28 % in from the right edge", 800, 300, Side::left, 200, 150, 10, {656, 292}},
        {"kept off the left edge", 120, 300, Side::left, 200, 150, 10, {100, 292}},
        {"kept off the right edge", 1090, 300, Side::right, 200, 150, 10, {900, 292}},
        {"kept above the bottom", 400, 20, Side::right, 200, 150, 40, {344, 50}},
        {"kept below the top", 400, 700, Side::right, 200, 150, 0, {344, 600}},
        {"wider than the visible frame: its left edge", 400, 300, Side::left, 1200, 150, 10, {100, 292}},
        {"taller than the visible frame: its bottom edge", 400, 300, Side::right, 200, 800, 10, {344, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const Point p = ThoughtTrail::origin(c.headX, c.headTop, c.side, kTrailVisible, c.width, c.height, c.tipLift);
        EXPECT_NEAR(p.x, c.expected.x, 1e-9);
        EXPECT_NEAR(p.y, c.expected.y, 1e-9);
    }
}

TEST(ThoughtTrail, TrailPictureStaysInTheBubble) {
    struct Case {
        const char* rule;
        double headX, width, tailWidth, tipX, expected;
    };
    // The wanted x is headX - tipX, 150 - 40 = 110, held between 0 and width - tailWidth, 260 - 64
    // = 196. In the last case that upper limit is -14, so 0 has to win.
    const Case cases[] = {
        {"the tip over the head", 150, 260, 64, 40, 110},
        {"a head left of the bubble: the left edge", 10, 260, 64, 40, 0},
        {"a head beyond the right edge: the right edge", 400, 260, 64, 40, 196},
        {"a picture wider than the bubble never goes negative", 150, 50, 64, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ThoughtTrail::tailX(c.headX, c.width, c.tailWidth, c.tipX), c.expected);
    }
}

TEST(ThoughtTrail, LinkOrder) {
    const std::vector<QString> items{"snooze", "Doing it", "skip"};
    const std::function<bool(const QString&)> isMain = [](const QString& s) { return s == QStringLiteral("Doing it"); };
    // Only the main link moves, to the end or the front; the others keep their given order.
    EXPECT_EQ(ThoughtTrail::ordered(items, Side::right, isMain), (std::vector<QString>{"snooze", "skip", "Doing it"}));
    EXPECT_EQ(ThoughtTrail::ordered(items, Side::left, isMain), (std::vector<QString>{"Doing it", "snooze", "skip"}));
    EXPECT_TRUE(ThoughtTrail::ordered(std::vector<QString>{}, Side::left, isMain).empty());
}

}  // namespace
