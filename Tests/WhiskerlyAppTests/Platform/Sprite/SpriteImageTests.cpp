/*
 * Checks that SpriteImage can cut a frame down to its inked part yet still report the whole
 * frame's size and draw the part in its right place.
 */
#include "Platform/Sprite/SpriteImage.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(SpriteImage, TrimsToTheInkAndRemembersWhereItSat) {
    struct Case {
        const char* name;
        QRect ink;  // empty: none
        QImage::Format format;
        QRect placement;
    };
    for (const Case c : {
             Case{"margins all round", QRect(3, 2, 5, 4), QImage::Format_ARGB32_Premultiplied, QRect(3, 2, 5, 4)},
             Case{"ink to every edge", QRect(0, 0, 12, 10), QImage::Format_ARGB32_Premultiplied, QRect(0, 0, 12, 10)},
             Case{"one corner pixel", QRect(11, 9, 1, 1), QImage::Format_ARGB32, QRect(11, 9, 1, 1)},
             Case{"no ink", QRect(), QImage::Format_ARGB32_Premultiplied, QRect(0, 0, 1, 1)},
             Case{"no alpha channel", QRect(3, 2, 5, 4), QImage::Format_RGB32, QRect(0, 0, 12, 10)},
         }) {
        // Without an alpha channel there is no transparency to trim, so that case keeps the full
        // 12 × 10 frame.
        QImage frame(12, 10, c.format);
        frame.fill(c.format == QImage::Format_RGB32 ? QColor(Qt::black) : QColor(Qt::transparent));
        // Alpha is 1 + x, so ink in column 0 is barely visible and must still count as ink.
        for (int y = c.ink.top(); y <= c.ink.bottom() && !c.ink.isEmpty(); ++y)
            for (int x = c.ink.left(); x <= c.ink.right(); ++x) frame.setPixelColor(x, y, QColor(200, 40, 10, 1 + x));
        const SpriteImage trimmed = SpriteImage::trimmed(frame);
        EXPECT_EQ(trimmed.wholeSize(), QSize(12, 10)) << c.name;
        EXPECT_EQ(trimmed.placement(), c.placement) << c.name;
        if (!c.ink.isEmpty() && c.format != QImage::Format_RGB32) {
            EXPECT_EQ(trimmed.pixel(0, 0), frame.pixel(c.ink.topLeft())) << c.name << ": the ink is kept as it was";
        }
        // A frame without ink keeps one clear pixel rather than becoming an empty image.
        if (c.ink.isEmpty()) {
            EXPECT_EQ(qAlpha(trimmed.pixel(0, 0)), 0) << c.name;
        }
    }
}

TEST(SpriteImage, PlacesItsPartInsideAnyRectangleTheWholeFrameIsGiven) {
    QImage frame(20, 10, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    frame.setPixelColor(4, 2, Qt::red);
    frame.setPixelColor(9, 7, Qt::red);
    const SpriteImage trimmed = SpriteImage::trimmed(frame);
    // The ink spans columns 4 to 9 and rows 2 to 7, so 6 × 6. The target is twice the frame's
    // size: 100 + 4 × 2 = 108, 50 + 2 × 2 = 54, and 12 each way.
    EXPECT_EQ(trimmed.placedIn(QRectF(100, 50, 40, 20)), QRectF(108, 54, 12, 12));
    EXPECT_EQ(SpriteImage(frame).placedIn(QRectF(100, 50, 40, 20)), QRectF(100, 50, 40, 20));
}

}  // namespace
