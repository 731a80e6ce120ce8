/*
 * Checks the conversion of a Dock frame from global coordinates, measured down from the top of the
 * primary screen, into coordinates local to one screen. A screen that does not hold the Dock gives
 * nullopt, so the same frame can be tried against each screen in turn.
 */
#include "Desktop/DockGeometry.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace whiskerly;

namespace whiskerly {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DockGeometry.
inline void PrintTo(const DockGeometry& d, std::ostream* os) {
    *os << "(" << d.x << ", " << d.y << ", " << d.width << ", " << d.height << ")";
}
}  // namespace whiskerly

namespace {

// ScreenRect counts y upwards, so a screen's top in Dock coordinates is primaryHeight - maxY. For
// the taller screen that is 900 - 1080 = -180, giving y = 830 + 180 = 1010 and x = 1940 - 1440 =
// 500. The centre picks the screen, left edge included and right edge excluded: 1020 + 420 = 1440
// is already outside the primary.
TEST(DockGeometry, OnScreenMakesAGlobalFrameLocalToItsScreen) {
    struct Case {
        const char* rule;
        DockGeometry global;  // top-left frame
        ScreenRect screen;
        double primaryHeight;
        std::optional<DockGeometry> expected;
    };
    const ScreenRect primary{0, 0, 1440, 900};
    const Case cases[] = {
        {"a bottom Dock on the primary", {300, 830, 840, 70}, primary, 900, DockGeometry{300, 830, 840, 70}},
        {"the same Dock is not on a screen to the right", {300, 830, 840, 70}, {1440, 0, 3360, 1080}, 900, std::nullopt},
        {"on a taller screen to the right, x and y made local", {1940, 830, 840, 70}, {1440, 0, 3360, 1080}, 900,
         DockGeometry{500, 1010, 840, 70}},
        {"on a screen above the primary", {300, -250, 840, 70}, {0, 900, 1440, 1800}, 900, DockGeometry{300, 650, 840, 70}},
        {"a centre on the right edge belongs to the next screen", {1020, 830, 840, 70}, primary, 900, std::nullopt},
        {"a centre on the left edge belongs here", {-420, 830, 840, 70}, primary, 900, DockGeometry{-420, 830, 840, 70}},
        {"a hidden Dock whose top lies 2 points below the screen still belongs", {300, 902, 840, 70}, primary, 900,
         DockGeometry{300, 902, 840, 70}},
        {"a top more than 2 points below the screen does not", {300, 902.5, 840, 70}, primary, 900, std::nullopt},
        {"a top above the screen does not", {300, -1, 840, 70}, primary, 900, std::nullopt},
        {"an inverted screen holds nothing", {300, 830, 840, 70}, {1440, 900, 0, 0}, 900, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.global.onScreen(c.screen, c.primaryHeight), c.expected);
    }
}

}  // namespace
