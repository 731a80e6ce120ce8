/*
 * Checks the cat as a focus session uses it: whether it is in view, which window it is anchored
 * to, and its naps. A nap can be held for several reasons at once and ends with the last of them.
 */
#include "Focus/DesktopFocusCat.h"

#include "Desktop/CatSightHarness.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

struct DesktopFocusCatTest : ::testing::Test, CatSightHarness {
    QWidget window;
    std::unique_ptr<DesktopFocusCat> cat;

    DesktopFocusCatTest() {
        showCat();
        cat = std::make_unique<DesktopFocusCat>(*controller, sight(), [this] { return &window; });
    }
};

TEST_F(DesktopFocusCatTest, OutOfViewAsTheRemindersSeeIt) {
    expectOutOfViewAsTheSightSays(*cat);
    EXPECT_EQ(cat->anchor(), &window);
}

TEST_F(DesktopFocusCatTest, TheFocusNapSharesTheCatWithTheAwayNap) {
    cat->beginNap();
    EXPECT_TRUE(cat->isNapping());
    // The nap now has two holders, so endNap() alone must not wake the cat.
    controller->setAwayNap(true);
    cat->endNap();
    EXPECT_TRUE(cat->isNapping()) << "the away reason still holds the nap";
    controller->setAwayNap(false);
    EXPECT_FALSE(cat->isNapping()) << "the last reason ends it";
    cat->beginNap();
    cat->endNap();
    EXPECT_FALSE(cat->isNapping());
}

TEST(AbsentFocusCat, IsOutOfViewAndNeverNaps) {
    AbsentFocusCat cat;
    // Starting a nap is accepted but has no effect, and callers must be ready for a null anchor.
    cat.beginNap();
    EXPECT_TRUE(cat.isOutOfView());
    EXPECT_FALSE(cat.isNapping());
    EXPECT_EQ(cat.anchor(), nullptr);
}

}  // namespace
