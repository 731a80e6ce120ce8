/*
 * Checks finding the cat's head in a picture, keeping late results out, and turning the head into
 * the rectangle a bubble hangs over. Head positions are fractions of the picture's size with y
 * measured from the bottom, while pixel rows count from the top. From the figure's middle column
 * rightwards, the first row with an opaque pixel is the head row, and the mean column of the
 * opaque pixels in a band below it gives x.
 */
#include "Bubbles/CatHead.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// A transparent RGBA frame to paint opaque pixels into.
struct HeadCanvas {
    int width, height;
    std::vector<uchar> bytes;
    HeadCanvas(int w, int h) : width(w), height(h), bytes(size_t(w) * size_t(h) * 4, 0) {}
    void set(int column, int row, uchar alpha = 255) {
        uchar* p = &bytes[(size_t(row) * size_t(width) + size_t(column)) * 4];
        p[0] = p[1] = p[2] = alpha;
        p[3] = alpha;
    }
    void fill(int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(x, y);
    }
    CatHeadFrame frame() const { return {bytes, width, height, qsizetype(width) * 4}; }
};

TEST(CatHead, HeadPointOfAFrame) {
    {
        SCOPED_TRACE("a single opaque pixel");
        HeadCanvas c(200, 100);
        c.set(150, 30);
        EXPECT_EQ(CatHead::headPoint(c.frame()), (Point{150.0 / 200, 1 - 30.0 / 100}));
    }
    {
        SCOPED_TRACE("alpha 24 is transparent, 25 opaque");
        HeadCanvas c(10, 10);
        c.set(2, 1, 24);
        c.set(7, 4, 25);
        EXPECT_EQ(CatHead::headPoint(c.frame()), (Point{0.7, 0.6}));
    }
    {
        SCOPED_TRACE("a figure over rows 0 to 99 averages the head row and 19 rows below it");
        HeadCanvas c(100, 120);
        c.fill(0, 0, 9, 99);    // the back, tall: only left of mid
        c.fill(60, 10, 69, 29); // the head: rows 10 to 29 in the front half
        c.fill(90, 30, 99, 30); // row 30 is outside the band
        c.fill(50, 99, 99, 99); // feet reach across, so mid = 49
        // The figure is 100 rows tall and a fifth of that, 20 rows, makes the band. The back
        // crosses these rows too, but lies left of mid; counting it would pull the mean below
        // 64.5.
        const auto p = CatHead::headPoint(c.frame());
        ASSERT_TRUE(p);
        // Head row 10 (the first row with a pixel in columns 49 and up), band 10 to 29.
        EXPECT_DOUBLE_EQ(p->x, 64.5 / 100);
        EXPECT_DOUBLE_EQ(p->y, 1 - 10.0 / 120);
    }
    {
        SCOPED_TRACE("the band ends at the figure's bottom");
        HeadCanvas c(10, 100);
        c.fill(0, 0, 0, 50);
        c.fill(9, 45, 9, 49);
        c.fill(8, 50, 8, 50);  // bottom row 50; band 10 from row 45 would reach 55
        const auto p = CatHead::headPoint(c.frame());
        ASSERT_TRUE(p);
        EXPECT_DOUBLE_EQ(p->x, (9.0 * 5 + 8) / 6 / 10);
    }
    {
        SCOPED_TRACE("mid is the integer middle of the figure");
        HeadCanvas c(10, 10);
        c.set(0, 0);  // the top row, but left of mid (mid = (0 + 3) / 2 = 1)
        c.set(3, 5);
        EXPECT_EQ(CatHead::headPoint(c.frame()), (Point{0.3, 0.5}));
    }
    EXPECT_EQ(CatHead::headPoint(HeadCanvas(8, 8).frame()), std::nullopt) << "no opaque pixel";
    HeadCanvas small(4, 4);
    small.set(1, 1);
    CatHeadFrame shortBuffer = small.frame();
    // A 4 by 4 frame needs 64 bytes, so with 10 the scan has to give up instead of reading past
    // the end.
    shortBuffer.pixels = shortBuffer.pixels.first(10);
    EXPECT_EQ(CatHead::headPoint(shortBuffer), std::nullopt) << "a buffer smaller than its size";
    EXPECT_EQ(CatHead::headPoint(CatHeadFrame{{}, 0, 0, 0}), std::nullopt);
}

TEST(CatHead, OnlyTheNewestMeasurementRaisesTheHead) {
    CatHead head;
    EXPECT_EQ(head.fraction(), (Point{0.5, 1.0}));
    head.setFraction({0.7, 0.6});
    // Starting a measurement makes the earlier number stale. A rejected height does not use up the
    // current number: the newer one fails twice below and then still succeeds with 0.8.
    const int older = head.beginMeasurement();
    const int newer = head.beginMeasurement();
    EXPECT_FALSE(head.finishMeasurement(older, 0.9)) << "an older scan never writes, even when it ends last";
    EXPECT_EQ(head.fraction(), (Point{0.7, 0.6}));
    EXPECT_FALSE(head.finishMeasurement(newer, 0.6)) << "equal is not taller";
    EXPECT_FALSE(head.finishMeasurement(newer, 0.0)) << "an empty frame list";
    EXPECT_TRUE(head.finishMeasurement(newer, 0.8));
    EXPECT_EQ(head.fraction(), (Point{0.7, 0.8})) << "x never changes";
    EXPECT_FALSE(head.finishMeasurement(newer, 0.7)) << "only upwards";
    EXPECT_EQ(head.fraction().y, 0.8);
}

TEST(CatHead, AnchorRectangle) {
    CatHead head;
    head.setFraction({0.7, 0.8});
    const Rect cat(100, 50, 200, 100);
    // The head is at 100 + 0.7 * 200 = 240, the middle of a rectangle 2 wide, hence 239. Its
    // height is the head's 80 plus 18, measured from the cat's bottom edge.
    EXPECT_EQ(head.frame(cat, false), Rect(239, 50, 2, 80 + 18));
    const Rect left = head.frame(cat, true);
    EXPECT_DOUBLE_EQ(left.midX(), 100 + 0.3 * 200) << "facing left, 30 % from the left edge";
    EXPECT_DOUBLE_EQ(left.maxY(), 50 + 80 + 18);
    // A head below the picture would give -100 + 18 = -82, a negative height.
    head.setFraction({0.5, -1});
    EXPECT_EQ(head.frame(cat, false).height(), 1) << "at least one point tall";
}

}  // namespace
