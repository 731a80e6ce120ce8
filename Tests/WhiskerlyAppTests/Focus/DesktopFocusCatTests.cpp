#include "Focus/DesktopFocusCat.h"

#include "Desktop/CatControllerHarness.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

struct DesktopFocusCatTest : ::testing::Test, CatControllerHarness {
    bool onlyActiveSpace = false;
    bool onActiveDesktop = true;
    bool bubbles = true;
    QWidget window;
    std::unique_ptr<DesktopFocusCat> cat;

    DesktopFocusCatTest() {
        showCat();
        cat = std::make_unique<DesktopFocusCat>(
            *controller,
            DesktopFocusCat::Sight{[this] { return onlyActiveSpace; }, [this] { return onActiveDesktop; },
                                   [this] { return bubbles; }},
            [this] { return &window; });
    }
};

TEST_F(DesktopFocusCatTest, OutOfViewAsTheRemindersSeeIt) {
    struct Case {
        const char* rule;
        bool hidden;
        bool onlyActiveSpace;
        bool onActiveDesktop;
        bool bubbles;
        bool outOfView;
    };
    const Case cases[] = {
        {"shown on every desktop", false, false, false, true, false},
        {"on the active desktop only, and there", false, true, true, true, false},
        {"on the active desktop only, but on another", false, true, false, true, true},
        {"hidden", true, false, true, true, true},
        {"no bubbles to speak in", false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        controller->setSafeModeHidden(c.hidden);
        onlyActiveSpace = c.onlyActiveSpace;
        onActiveDesktop = c.onActiveDesktop;
        bubbles = c.bubbles;
        EXPECT_EQ(cat->isHidden(), c.hidden);
        EXPECT_EQ(cat->isOutOfView(), c.outOfView);
    }
    EXPECT_EQ(cat->anchor(), &window);
}

TEST_F(DesktopFocusCatTest, TheFocusNapSharesTheCatWithTheAwayNap) {
    cat->beginNap();
    EXPECT_TRUE(cat->isNapping());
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
    cat.beginNap();
    EXPECT_TRUE(cat.isOutOfView());
    EXPECT_FALSE(cat.isNapping());
    EXPECT_EQ(cat.anchor(), nullptr);
}

}  // namespace
