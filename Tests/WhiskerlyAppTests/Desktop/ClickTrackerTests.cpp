/*
 * Sends clicks to a click tracker through a fake input source, under a clock that moves only when
 * a test sets it, and checks what the tracker remembers. Screen clicks come as a signal between
 * start and stop and are kept with their time, in points counted from the bottom, unless they hit
 * the Dock. Clicks on the cat are handed in directly.
 */
#include "Desktop/ClickTracker.h"

#include "Desktop/FakeInputLayers.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

TEST(ClickTracker, KeepsTheLastClickOffTheDockInBottomLeftPoints) {
    FakeInputActivity activity;
    FixedClock clock(Date(500));
    ClickTracker clicks(&activity, clock);
    clicks.primaryScreen = [] { return QRectF(0, 0, 1000, 800); };
    clicks.isOnDock = [](ScreenPoint p) { return p.y < 50; };
    clicks.start();
    clicks.start();
    EXPECT_EQ(activity.starts, 1);

    activity.click(QPoint(100, 700));  // 100 above the bottom edge
    ASSERT_TRUE(clicks.lastClick().has_value());
    EXPECT_EQ(clicks.lastClick()->point, (ScreenPoint{100, 100}));
    EXPECT_EQ(clicks.lastClick()->at, Date(500));

    clock.set(Date(510));
    // 800 - 780 gives y = 20, below the Dock limit of 50, so the click before it has to remain.
    activity.click(QPoint(300, 780));  // on the Dock
    EXPECT_EQ(clicks.lastClick()->point, (ScreenPoint{100, 100}));

    clicks.stop();
    activity.click(QPoint(400, 100));
    EXPECT_EQ(clicks.lastClick()->point, (ScreenPoint{100, 100})) << "a stopped tracker hears nothing";
}

TEST(ClickTracker, ACatClickCountsOnlyWhileAnotherApplicationIsFrontmost) {
    FakeInputActivity activity;
    FixedClock clock(Date(42));
    ClickTracker clicks(&activity, clock);
    bool active = true;
    clicks.isAppActive = [&] { return active; };
    const ScreenRect cat{10, 0, 110, 100};

    clicks.recordCatClick(cat);
    EXPECT_FALSE(clicks.lastCatClick().has_value());
    active = false;
    clicks.recordCatClick(cat);
    ASSERT_TRUE(clicks.lastCatClick().has_value());
    EXPECT_EQ(*clicks.lastCatClick(), (RecordedCatClick{cat, Date(42)}));
}

}  // namespace
