/*
 * Drives the paws' walk by hand: the tests call advanceWalk() for each step instead of waiting for
 * the step to run out. The paws are a child of the window, so showing the window starts the walk
 * and hiding it ends it. State is read back through isWalking(), isLifted() and lift(), and the
 * still picture is checked by counting opaque pixels.
 */
#include "MainWindow/WalkingPaws.h"

#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeWidgetSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;
using Paw = WalkingPaws::Paw;

namespace {

TEST(WalkingPaws, AWalkIsSmallBigSmallBigEachLiftedThenSetDown) {
    const std::vector<WalkingPaws::Step> expected = {
        {Paw::small, true, 350}, {Paw::small, false, 650}, {Paw::big, true, 350}, {Paw::big, false, 650},
        {Paw::small, true, 350}, {Paw::small, false, 650}, {Paw::big, true, 350}, {Paw::big, false, 650},
    };
    EXPECT_EQ(WalkingPaws::walk(), expected);

    QWidget window;
    auto* paws = new WalkingPaws(1, &window);
    window.show();
    ASSERT_TRUE(paws->isWalking()) << "a walk starts when the paws appear";
    EXPECT_FALSE(paws->isLifted(Paw::small));
    // The walk is already running here, yet no paw is up until the first advance.
    paws->advanceWalk();
    EXPECT_TRUE(paws->isLifted(Paw::small));
    EXPECT_FALSE(paws->isLifted(Paw::big));
    // Starts at 1 because one step was taken above: 1 + 7 makes the eight of the list.
    for (int i = 1; i < 8; ++i) paws->advanceWalk();
    EXPECT_FALSE(paws->isWalking()) << "eight steps, then the walk ends";
    EXPECT_FALSE(paws->isLifted(Paw::small));
    EXPECT_FALSE(paws->isLifted(Paw::big));
}

TEST(WalkingPaws, HiddenMidWalkTheyRestAndAReturnWalksAgain) {
    QWidget window;
    auto* paws = new WalkingPaws(1, &window);
    window.show();
    paws->advanceWalk();
    paws->advanceWalk();
    paws->advanceWalk();  // the big paw is up
    ASSERT_TRUE(paws->isLifted(Paw::big));
    window.hide();
    EXPECT_FALSE(paws->isWalking()) << "no timer while hidden";
    EXPECT_FALSE(paws->isLifted(Paw::big));
    // No events run between hide() and this check, so an animated descent would still read above
    // 0.
    EXPECT_EQ(paws->lift(Paw::big), 0) << "set down at once, not animated";
    window.show();
    EXPECT_FALSE(paws->isLifted(Paw::big)) << "resting on return";
    EXPECT_EQ(paws->lift(Paw::small), 0);
    EXPECT_TRUE(paws->isWalking()) << "one walk per appearance";
}

TEST(WalkingPaws, UnderReduceMotionTheyStayStill) {
    QWidget window;
    // Set before show(), the moment at which a walk would start.
    ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, true);
    auto* paws = new WalkingPaws(1, &window);
    window.show();
    EXPECT_FALSE(paws->isWalking());
    // Even a direct call must not lift a paw under this setting.
    paws->advanceWalk();
    EXPECT_FALSE(paws->isLifted(Paw::small));

    // Both paws are drawn, fully opaque, in the accent colour.
    paws->resize(paws->sizeHint());
    const QImage image = render(*paws);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 240;
    EXPECT_GT(opaque, 40);
    // Rows 0 to height / 2 - 1. With an odd height the middle row counts as bottom: of 21 rows, 10
    // are top and 11 bottom.
    const int topHalf = [&] {
        int n = 0;
        for (int y = 0; y < image.height() / 2; ++y)
            for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 240;
        return n;
    }();
    EXPECT_GT(topHalf, opaque - topHalf) << "the big paw above the small one";
}

}  // namespace
