/*
 * Checks the surface along the top edge of a Dock, which the provider builds from two lookups: one
 * for the Dock's geometry, one for the screen's frame. The tests replace both lookups with lambdas
 * that return fixed values, then compare the resulting surfaces exactly. No answer from either
 * lookup means an empty list, and so does a Dock that is hidden or stands at the side.
 */
#include "Desktop/AccessibilityDockSurfaceProvider.h"

#include "Desktop/SurfaceTestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

AccessibilityDockSurfaceProvider dockTopProvider(std::optional<DockGeometry> dock,
                                              ScreenRect frame = ScreenRect{1440, -100, 3360, 980}) {
    return AccessibilityDockSurfaceProvider(
        8, [dock](const QString&) { return dock; },
        [frame](const QString& id) -> std::optional<ScreenRect> {
            if (id != QStringLiteral("screen-2")) return std::nullopt;
            return frame;
        });
}

TEST(AccessibilityDockSurfaceProvider, OnlyAShowingBottomDockGivesItsTop) {
    struct Case {
        const char* rule;
        const char* screen;
        std::optional<DockGeometry> dock;
        std::vector<Surface> expected;
    };
    // Dock x and y are local to the screen, with y counted down from its top. The first case gives
    // minX 1440 + 500 + 8 = 1948, maxX 1440 + 500 + 840 - 8 = 2772 and y 980 - 1010 = -30.
    const Case cases[] = {
        {"a showing Dock: its top in bottom-left space", "screen-2", DockGeometry{500, 1010, 840, 70},
         {Surface{"screen-2.dockTop", "screen-2", SurfaceKind::dockTop, 1948, 2772, -30, 0.8}}},
        {"no Dock reading", "screen-2", std::nullopt, {}},
        {"an unknown screen", "screen-9", DockGeometry{500, 1010, 840, 70}, {}},
        {"a hidden Dock", "screen-2", DockGeometry{500, 1078, 840, 70}, {}},
        {"a side Dock", "screen-2", DockGeometry{0, 300, 70, 600}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(dockTopProvider(c.dock).currentSurfaces(QString::fromLatin1(c.screen)), c.expected);
    }
}

TEST(AccessibilityDockSurfaceProvider, ADockNarrowerThanBothMarginsGivesALineNoCatFitsOn) {
    // The margins cross: minX is 1440 + 500 + 8 = 1948 and maxX is 1440 + 512 - 8 = 1944. The
    // surface is still returned, so callers have to ask isValid.
    const auto surfaces = dockTopProvider(DockGeometry{500, 1010, 12, 6}).currentSurfaces("screen-2");
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_GT(surfaces[0].minX, surfaces[0].maxX);
    EXPECT_FALSE(surfaces[0].isValid(0));
}

TEST(AccessibilityDockSurfaceProvider, EmptyLookupsGiveNothing) {
    const AccessibilityDockSurfaceProvider provider(8, {}, {});
    EXPECT_TRUE(provider.currentSurfaces("screen-1").empty());
}

}  // namespace
