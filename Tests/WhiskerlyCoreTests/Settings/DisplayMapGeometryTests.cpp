/*
 * Checks how screen rectangles are scaled into a small map and turned into device pictures. One
 * scale serves the whole row, the smaller of what width and height allow, and the row is then
 * centred.
 */
#include "Settings/DisplayMapGeometry.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

struct Expected {
    double left, top, width, height;
};

// The device is 1.14 times as wide as its face, with 0.07 of the face width sticking out on each
// side.
void expectDevice(const DisplayMapGeometry::Device& d, Expected e) {
    EXPECT_NEAR(d.faceLeft, e.left, 0.01);
    EXPECT_NEAR(d.faceTop, e.top, 0.01);
    EXPECT_NEAR(d.faceWidth, e.width, 0.01);
    EXPECT_NEAR(d.faceHeight, e.height, 0.01);
    EXPECT_NEAR(d.deviceWidth, 1.14 * e.width, 0.01);
    EXPECT_NEAR(d.deviceLeft, e.left - 0.07 * e.width, 0.01);
}

}  // namespace

TEST(DisplayMapGeometry, LaptopBesideATallerMonitorIsLimitedByHeight) {
    // The row is 4000 by 1440. Height allows 170 / 1440 = 0.118 and width 560 / 4000 = 0.14, so
    // height decides. The first screen is 170 wide on the map, less 5 on each side, which gives a
    // face of 160.
    const auto layout = DisplayMapGeometry::layout({Rect(0, 0, 1440, 900), Rect(1440, 0, 2560, 1440)}, 600, 170);
    EXPECT_NEAR(layout.scale, 170.0 / 1440.0, 1e-9);
    EXPECT_NEAR(layout.x0, 63.89, 0.01);
    ASSERT_EQ(layout.devices.size(), 2u);
    expectDevice(layout.devices[0], {68.89, 63.75, 160, 100.25});
    expectDevice(layout.devices[1], {238.89, 0, 292.22, 164});
    EXPECT_TRUE(layout.devices[0].hasArea());
}

TEST(DisplayMapGeometry, WideRowIsLimitedByWidth) {
    const auto layout = DisplayMapGeometry::layout(
        {Rect(0, 0, 1920, 1080), Rect(1920, 0, 1920, 1080), Rect(3840, 0, 1920, 1080)}, 600, 170);
    // A margin of 20 on each side leaves 560 of the 600.
    EXPECT_NEAR(layout.scale, 560.0 / 5760.0, 1e-9);
    EXPECT_NEAR(layout.x0, 20, 1e-9);
    ASSERT_EQ(layout.devices.size(), 3u);
    EXPECT_NEAR(layout.devices[2].faceLeft, 20 + 3840 * 560.0 / 5760.0 + 5, 1e-9);
}

TEST(DisplayMapGeometry, OneScreenIsCentred) {
    const auto layout = DisplayMapGeometry::layout({Rect(0, 0, 1600, 1000)}, 600, 170);
    ASSERT_EQ(layout.devices.size(), 1u);
    const auto& d = layout.devices[0];
    EXPECT_NEAR(d.faceLeft - 5 + (d.faceWidth + 10) / 2, 300, 1e-9);
    EXPECT_NEAR(d.faceTop, 0, 1e-9);
}

TEST(DisplayMapGeometry, NoScreensHasUnitScaleAndNoDevices) {
    const auto layout = DisplayMapGeometry::layout({}, 600, 170);
    EXPECT_EQ(layout.scale, 1);
    EXPECT_TRUE(layout.devices.empty());
}

TEST(DisplayMapGeometry, NarrowMapsGiveNothingNegative) {
    // At 45 the scale is 5 / 4000, so 1440 becomes 1.8, less than the 10 taken off for the face.
    // Such sizes must end at 0, not below.
    for (const double width : {30.0, 45.0, 0.0}) {
        SCOPED_TRACE(width);
        const auto layout = DisplayMapGeometry::layout({Rect(0, 0, 1440, 900), Rect(1440, 0, 2560, 1440)}, width, 170);
        EXPECT_GE(layout.scale, 0);
        for (const auto& d : layout.devices) {
            EXPECT_GE(d.faceWidth, 0);
            EXPECT_GE(d.faceHeight, 0);
            EXPECT_GE(d.deviceWidth, 0);
            EXPECT_FALSE(d.hasArea());
        }
    }
}
