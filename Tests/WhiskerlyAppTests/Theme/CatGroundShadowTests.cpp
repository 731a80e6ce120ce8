/*
 * Checks the shadow under the cat at three levels: the proportions, the cached blurred image and
 * the painting call. Each measure is a fixed share of the cat's size, so doubling the size doubles
 * the measures checked.
 */
#include "Theme/CatGroundShadow.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(CatGroundShadow, WorkedSizesAndDoubling) {
    struct Case {
        double size, width, height, blur;
    };
    // Width is 0.62, height 0.13 and blur 0.04 of the size: 88 gives 54.56, 11.44 and 3.52. The
    // lift equals the blur.
    const Case cases[] = {{88, 54.56, 11.44, 3.52}, {64, 39.68, 8.32, 2.56}, {56, 34.72, 7.28, 2.24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const auto g = CatGroundShadow::geometry(c.size);
        EXPECT_NEAR(g.width, c.width, 1e-9);
        EXPECT_NEAR(g.height, c.height, 1e-9);
        EXPECT_NEAR(g.blur, c.blur, 1e-9);
        EXPECT_NEAR(g.lift, c.blur, 1e-9);
        const auto doubled = CatGroundShadow::geometry(2 * c.size);
        EXPECT_NEAR(doubled.width, 2 * g.width, 1e-9);
        EXPECT_NEAR(doubled.lift, 2 * g.lift, 1e-9);
    }
    const QRectF ellipse = CatGroundShadow::ellipseRect(QRectF(10, 20, 88, 88), 88);
    // The ellipse is centred at 10 + 44 = 54 and its bottom sits one lift above the box's bottom,
    // at 104.48.
    EXPECT_NEAR(ellipse.center().x(), 54, 1e-9);
    EXPECT_NEAR(ellipse.bottom(), 108 - 3.52, 1e-9);
}

TEST(CatGroundShadow, TheBlurSpreadsPastTheEllipseAndFadesToNothingAtThePadding) {
    const QImage shadow = CatGroundShadow::image(88, 1);
    const QImage again = CatGroundShadow::image(88, 1);
    // This compares addresses, not pixels: equal pointers mean both images share one buffer.
    EXPECT_EQ(shadow.constBits(), again.constBits()) << "made once per size";
    const int cx = shadow.width() / 2, cy = shadow.height() / 2;
    EXPECT_NEAR(qAlpha(shadow.pixel(cx, cy)), 0.38 * 255, 12) << "black at 38 % in the middle";
    const int halfWidth = int(54.56 / 2);
    // Half the width is 27.28, cut to 27, so the pixel 28 to the right of the middle lies outside
    // the unblurred ellipse.
    EXPECT_GT(qAlpha(shadow.pixel(cx + halfWidth + 1, cy)), 0) << "the blur spreads beyond the ellipse";
    for (int x = 0; x < shadow.width(); ++x) {
        EXPECT_EQ(qAlpha(shadow.pixel(x, 0)), 0);
        EXPECT_EQ(qAlpha(shadow.pixel(x, shadow.height() - 1)), 0);
    }
    for (int y = 0; y < shadow.height(); ++y) EXPECT_EQ(qAlpha(shadow.pixel(0, y)), 0) << "not clipped: padded";
}

TEST(CatGroundShadow, InvisibleDrawsNothing) {
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    CatGroundShadow::paint(painter, QRectF(0, 0, 100, 100), 88, false);
    painter.end();
    QImage empty(100, 100, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    EXPECT_EQ(image, empty);
}

}  // namespace
