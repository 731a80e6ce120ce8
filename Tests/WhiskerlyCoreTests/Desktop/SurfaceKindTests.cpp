/*
 * Checks that each surface kind survives the trip to its string and back, and that unknown or null
 * strings give no kind.
 */
#include "Desktop/SurfaceKind.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(SurfaceKind, RawValuesRoundTrip) {
    // Spelled out because the round trip below would still pass if a string changed.
    EXPECT_EQ(toString(SurfaceKind::screenBottom), QStringLiteral("screenBottom"));
    EXPECT_EQ(toString(SurfaceKind::dockTop), QStringLiteral("dockTop"));
    EXPECT_EQ(toString(SurfaceKind::manualShelf), QStringLiteral("manualShelf"));
    for (auto kind : SurfaceKinds::allCases) EXPECT_EQ(surfaceKindFromString(toString(kind)), kind);
    EXPECT_EQ(surfaceKindFromString(QStringLiteral("dock")), std::nullopt);
    EXPECT_EQ(surfaceKindFromString(QString()), std::nullopt);
}

}  // namespace
