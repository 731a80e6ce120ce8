/*
 * Checks the arithmetic that places a popover beside a tray icon or above a point. The half of the
 * screen holding the anchor decides whether it opens below or above, and the result is then kept
 * inside the available area.
 */
#include "Theme/Popover.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(Popover, BesideTheTrayIconInsideTheScreensAvailableArea) {
    const QRect screen(0, 0, 1920, 1080);
    const QRect available(0, 28, 1920, 1052);
    const QSize size(340, 600);
    struct Case {
        const char* rule;
        QRectF anchor;
        QRect expected;
    };
    // Centring on the first anchor gives 912 - 170 = 742. At the right edge 1910 - 170 = 1740
    // would end at 2080, so it is pulled back to 1920 - 340 = 1580.
    const Case cases[] = {
        {"a top panel: centred below the icon", QRectF(900, 0, 24, 28), QRect(742, 28, 340, 600)},
        {"a bottom panel: centred above the icon", QRectF(900, 1052, 24, 28), QRect(742, 452, 340, 600)},
        {"at the right edge: pulled inside", QRectF(1900, 0, 20, 28), QRect(1580, 28, 340, 600)},
        {"at the left edge: pulled inside", QRectF(0, 1052, 20, 28), QRect(0, 452, 340, 600)},
        {"the pointer, a point, in the lower half", QRectF(400, 700, 1, 1), QRect(231, 100, 340, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(Popover::placeBeside(c.anchor, size, screen, available), c.expected);
    }
}

TEST(Popover, ASecondScreensAnchorUsesThatScreensHalves) {
    // The right screen is taller and starts higher: 1000 is its top half.
    const QRect right(1920, -400, 2560, 1440);
    // This screen spans -400 to 1040 with its middle at 320, so an anchor ending at 220 is in the
    // upper half and the popover starts there.
    const QRect placed = Popover::placeBeside(QRectF(3000, 200, 20, 20), QSize(340, 300), right, right);
    EXPECT_EQ(placed.top(), 220) << "below the icon";
    EXPECT_GE(placed.left(), right.left());
}

TEST(Popover, AboveThePointOrBelowWhenThereIsNoRoom) {
    const QRect available(0, 0, 1000, 800);
    EXPECT_EQ(Popover::placeAbove(QPointF(500, 500), QSize(200, 300), available), QRect(400, 200, 200, 300));
    // Opening above would put the top at 100 - 300 = -200, outside the area, so it starts at the
    // point instead.
    EXPECT_EQ(Popover::placeAbove(QPointF(500, 100), QSize(200, 300), available), QRect(400, 100, 200, 300));
}

}  // namespace
