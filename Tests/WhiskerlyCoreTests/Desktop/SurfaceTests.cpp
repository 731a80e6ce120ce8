/*
 * Checks when a cat fits on a surface and which stretch its centre may walk, and that surface
 * equality notices a change in confidence or screen ID.
 */
#include "Desktop/Surface.h"

#include "Desktop/SurfaceTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;
using namespace whiskerly::SurfaceTestSupport;

namespace {

TEST(Surface, TheCatFitsOnlyWithRoomToMove) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* rule;
        Surface surface;
        double catWidth;
        std::optional<ClosedRange<double>> range;
    };
    // Half the cat's width comes off both ends: 0 to 300 with a cat of 100 leaves 50 to 250. At a
    // width of exactly 100 both ends meet at 50, and a single point does not count as a range.
    const Case cases[] = {
        {"room to move", floorSurface(0, 300), 100, ClosedRange<double>{50, 250}},
        {"exactly the cat's width leaves no room", floorSurface(0, 100), 100, std::nullopt},
        {"narrower than the cat", floorSurface(0, 80), 100, std::nullopt},
        {"inverted line", floorSurface(300, 0), 10, std::nullopt},
        {"a zero-width cat on a point", floorSurface(5, 5), 0, std::nullopt},
        {"a height that is not a number", floorSurface(0, 300, nan), 100, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.surface.walkableRange(c.catWidth), c.range);
        // Validity must agree with the range: valid exactly when there is one.
        EXPECT_EQ(c.surface.isValid(c.catWidth), c.range.has_value());
    }
}

TEST(Surface, EqualityComparesEveryField) {
    const Surface a = floorSurface(0, 300);
    Surface b = a;
    EXPECT_EQ(a, b);
    b.confidence = 0.9;
    EXPECT_NE(a, b);
    // Reset first, so that the screen ID is the only difference.
    b = a;
    b.screenID = QStringLiteral("screen-2");
    EXPECT_NE(a, b);
}

}  // namespace
