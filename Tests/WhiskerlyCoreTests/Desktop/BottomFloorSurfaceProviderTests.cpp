/*
 * Checks the floors a cat can walk on at the bottom of a screen and how a Dock changes them.
 * FloorScreens holds the screens and Docks in maps and hands out a provider whose lookups read
 * those maps. A showing bottom Dock splits the floor into a left and a right piece at the bottom
 * of the full frame. Without a Dock reading, or with a side Dock, one floor runs along the bottom
 * of the visible frame.
 */
#include "Desktop/BottomFloorSurfaceProvider.h"

#include "Desktop/SurfaceTestSupport.h"

#include <gtest/gtest.h>
#include <map>

using namespace whiskerly;

namespace {

// Two screens side by side; the primary's visible frame leaves a 25-point bar at the top and
// a 60-point strip at the bottom, as a panel would.
struct FloorScreens {
    std::map<QString, ScreenRect> frames{{"screen-1", {0, 0, 1440, 900}}, {"screen-2", {1440, -100, 3360, 980}}};
    std::map<QString, ScreenRect> visible{{"screen-1", {0, 60, 1440, 875}}, {"screen-2", {1440, -100, 3360, 980}}};
    std::map<QString, DockGeometry> docks;

    // The lookups capture this, so the FloorScreens must outlive the provider it returns. Map
    // entries have to be in place before currentSurfaces is called, not before the provider is
    // made.
    BottomFloorSurfaceProvider provider(bool withVisible = true) const {
        const auto frame = [this](const QString& id) -> std::optional<ScreenRect> {
            const auto it = frames.find(id);
            return it == frames.end() ? std::nullopt : std::optional(it->second);
        };
        // Stays an empty function when withVisible is false. That is a different case from a
        // lookup that is present but finds no screen.
        ScreenRectLookup visibleLookup;
        if (withVisible)
            visibleLookup = [this](const QString& id) -> std::optional<ScreenRect> {
                const auto it = visible.find(id);
                return it == visible.end() ? std::nullopt : std::optional(it->second);
            };
        return BottomFloorSurfaceProvider(0, 8, 8, frame, visibleLookup,
                                          [this](const QString& id) -> std::optional<DockGeometry> {
                                              const auto it = docks.find(id);
                                              return it == docks.end() ? std::nullopt : std::optional(it->second);
                                          });
    }
};

// Builds the expected value; id, kind and the last field are compared too, not just the geometry.
Surface floorPiece(const char* id, const char* screen, double minX, double maxX, double y) {
    return Surface{QString::fromLatin1(id), QString::fromLatin1(screen), SurfaceKind::screenBottom, minX, maxX, y, 1.0};
}

TEST(BottomFloorSurfaceProvider, FloorsFollowTheDock) {
    struct Case {
        const char* rule;
        const char* screen;
        std::optional<DockGeometry> dock;
        std::vector<Surface> expected;
    };
    // For the split on screen-1 the left piece ends at 300 - 8 = 292 and the right one starts at
    // 300 + 840 + 8 = 1148. With the Dock at 16 the left piece would run from 8 to 16 - 8 = 8,
    // which has no length, so it is dropped. The hidden Dock shows 900 - 898 = 2 points and no
    // longer splits anything.
    const Case cases[] = {
        {"an unknown screen has no floor", "screen-9", std::nullopt, {}},
        {"no Dock reading: one floor over the visible frame", "screen-1", std::nullopt,
         {floorPiece("screen-1.bottom", "screen-1", 8, 1432, 60)}},
        {"a showing Dock splits the floor, left first", "screen-1", DockGeometry{300, 830, 840, 70},
         {floorPiece("screen-1.bottom.left", "screen-1", 8, 292, 0), floorPiece("screen-1.bottom.right", "screen-1", 1148, 1432, 0)}},
        {"on the second screen the Dock's x is local", "screen-2", DockGeometry{500, 1010, 840, 70},
         {floorPiece("screen-2.bottom.left", "screen-2", 1448, 1932, -100),
          floorPiece("screen-2.bottom.right", "screen-2", 2788, 3352, -100)}},
        {"a Dock starting within gap and margin of the left edge leaves only the right floor", "screen-1",
         DockGeometry{16, 830, 840, 70}, {floorPiece("screen-1.bottom.right", "screen-1", 864, 1432, 0)}},
        {"a Dock spanning the width leaves no floor", "screen-1", DockGeometry{0, 830, 1440, 70}, {}},
        {"a hidden Dock: one floor over the full frame", "screen-1", DockGeometry{300, 898, 840, 70},
         {floorPiece("screen-1.bottom", "screen-1", 8, 1432, 0)}},
        {"a side Dock: one floor over the visible frame", "screen-1", DockGeometry{0, 200, 70, 500},
         {floorPiece("screen-1.bottom", "screen-1", 8, 1432, 60)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        FloorScreens screens;
        if (c.dock) screens.docks[QString::fromLatin1(c.screen)] = *c.dock;
        EXPECT_EQ(screens.provider().currentSurfaces(QString::fromLatin1(c.screen)), c.expected);
    }
}

TEST(BottomFloorSurfaceProvider, FloorOffsetRaisesEveryFloor) {
    FloorScreens screens;
    screens.docks["screen-1"] = DockGeometry{300, 830, 840, 70};
    auto provider = screens.provider();
    // Changed after construction, so the offset must be read at each query. Both pieces move from
    // 0 to 4.
    provider.floorOffset = 4;
    for (const auto& s : provider.currentSurfaces("screen-1")) EXPECT_EQ(s.y, 4);
}

TEST(BottomFloorSurfaceProvider, WithoutAVisibleFrameLookupTheFrameIsUsed) {
    const FloorScreens screens;
    // With no lookup at all the floor lies at the frame's bottom, 0, instead of the visible
    // frame's 60.
    EXPECT_EQ(screens.provider(false).currentSurfaces("screen-1"),
              (std::vector<Surface>{floorPiece("screen-1.bottom", "screen-1", 8, 1432, 0)}));
}

TEST(BottomFloorSurfaceProvider, AMissingVisibleFrameGivesNoFloor) {
    FloorScreens screens;
    // The full frame is still known here, yet it is not used as a fallback once a visible lookup
    // exists.
    screens.visible.erase("screen-1");
    EXPECT_TRUE(screens.provider().currentSurfaces("screen-1").empty());
}

TEST(BottomFloorSurfaceProvider, SingleFloorsAreNotCheckedForLength) {
    // A screen narrower than both margins still gives its floor; no cat fits on it.
    FloorScreens screens;
    screens.frames["screen-3"] = {0, 0, 10, 10};
    screens.visible["screen-3"] = {0, 0, 10, 10};
    // The margins give minX 0 + 8 = 8 and maxX 10 - 8 = 2. Split pieces without length are
    // dropped, but this single floor is kept with crossed ends.
    const auto surfaces = screens.provider().currentSurfaces("screen-3");
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0].minX, 8);
    EXPECT_EQ(surfaces[0].maxX, 2);
    EXPECT_FALSE(surfaces[0].isValid(1));
}

TEST(BottomFloorSurfaceProvider, EmptyLookupsGiveNothing) {
    const BottomFloorSurfaceProvider provider(0, 8, 8, {}, {}, {});
    EXPECT_TRUE(provider.currentSurfaces("screen-1").empty());
}

}  // namespace
