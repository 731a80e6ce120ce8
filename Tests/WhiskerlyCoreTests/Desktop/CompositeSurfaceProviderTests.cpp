/*
 * Builds a composite from a floor provider and a Dock provider that share the same lookup
 * functions, then checks the joined list it returns for a screen. Surfaces come out in the order
 * the providers were passed in, which is why the Dock top can be read from the back of the list.
 */
#include "Desktop/CompositeSurfaceProvider.h"

#include "Desktop/AccessibilityDockSurfaceProvider.h"
#include "Desktop/BottomFloorSurfaceProvider.h"
#include "Desktop/SurfaceTestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// The app's arrangement: floors first, the Dock top last, both reading the same lookups.
TEST(CompositeSurfaceProvider, ListsTheFloorPiecesFirstAndTheDockTopLast) {
    const ScreenRectLookup frame = [](const QString& id) -> std::optional<ScreenRect> {
        if (id == QStringLiteral("screen-1")) return ScreenRect{0, 0, 1440, 900};
        return std::nullopt;
    };
    // Answers for every screen id, so the empty list for screen-2 below must come from the missing
    // frame.
    const DockGeometryLookup dock = [](const QString&) { return std::optional(DockGeometry{300, 830, 840, 70}); };
    const CompositeSurfaceProvider provider({
        std::make_shared<BottomFloorSurfaceProvider>(0, 8, 8, frame, frame, dock),
        std::make_shared<AccessibilityDockSurfaceProvider>(8, dock, frame),
    });

    const auto surfaces = provider.currentSurfaces("screen-1");
    QStringList ids;
    for (const auto& s : surfaces) ids << s.id;
    EXPECT_EQ(ids, (QStringList{"screen-1.bottom.left", "screen-1.bottom.right", "screen-1.dockTop"}));
    // Surface heights count up from the bottom of the screen: 900 - 830 = 70.
    EXPECT_EQ(surfaces.back().y, 70);
    EXPECT_TRUE(provider.currentSurfaces("screen-2").empty());
}

TEST(CompositeSurfaceProvider, NoProvidersOrNullOnesGiveNothing) {
    EXPECT_TRUE(CompositeSurfaceProvider({}).currentSurfaces("screen-1").empty());
    const CompositeSurfaceProvider withNull({nullptr});
    // Null entries are dropped on construction, so later calls have none to skip.
    EXPECT_TRUE(withNull.providers.empty());
    EXPECT_TRUE(withNull.currentSurfaces("screen-1").empty());
}

}  // namespace
