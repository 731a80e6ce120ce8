/*
 * Draws StatusIcon's icons into images and judges them by counting pixels near a colour, with
 * margins for antialiasing instead of stored reference pictures. A test fills in a StatusIconLook,
 * by hand or through ring(), passes it to drawn(), and gives the image to countLike. Looks that
 * leave `dark` alone are compared with the dark desktop's colours: a white label and the dark
 * accent.
 */
#include "StatusItem/StatusIcon.h"

#include "StatusItem/CapsuleOutline.h"
#include "Theme/Theme.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// ARGB32 is not premultiplied, so a half-transparent pixel keeps its full colour and can be
// compared with an opaque one.
QImage drawn(const StatusIconLook& look, QSize size, double ratio = 1) {
    const QPixmap pixmap = StatusIcon::icon(look).pixmap(size, ratio);
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Compares each channel on its own and ignores alpha, which callers check separately.
bool near(QColor a, QColor b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Pixels that are mostly opaque and close to `colour`.
int countLike(const QImage& image, QColor colour, QRect area = {}) {
    // A null area stands for the whole image.
    if (area.isNull()) area = image.rect();
    int found = 0;
    // QRect's bottom and right are the last row and column inside it, hence <=.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The label's 0.85 and 0.9 opacity come to about 217 and 230 and pass; faint edge
            // pixels and the 0.35 backdrop, about 89, do not.
            if (c.alpha() > 160 && near(c, colour)) ++found;
        }
    return found;
}

StatusIconLook ring(double fraction, bool paused = false, bool isBreak = false, bool badged = false) {
    StatusIconLook look;
    look.state.badged = badged;
    // The cast truncates, so a fraction between two steps gives the lower one.
    look.state.ring = FocusRing{int(fraction * FocusRing::steps), paused, isBreak};
    return look;
}

TEST(StatusIcon, LabelColourFollowsTheDesktopNotATemplate) {
    EXPECT_EQ(StatusIcon::labelColor(true), QColor::fromRgbF(1, 1, 1, 0.9f));
    EXPECT_EQ(StatusIcon::labelColor(false), QColor::fromRgbF(0, 0, 0, 0.85f));
    for (const bool dark : {true, false}) {
        StatusIconLook look;
        look.dark = dark;
        const QImage image = drawn(look, QSize(22, 22));
        const QColor label = dark ? Qt::white : Qt::black;
        EXPECT_GT(countLike(image, label), 10) << "the paws are drawn in the label colour";
        EXPECT_EQ(countLike(image, dark ? Qt::black : Qt::white), 0);
    }
}

TEST(StatusIcon, ThePawFillsTheSlotAndTheBadgeSitsTopRight) {
    StatusIconLook look;
    const QImage plain = drawn(look, QSize(22, 22));
    look.state.badged = true;
    const QImage badged = drawn(look, QSize(22, 22));
    // The design is 22 × 18: at 22 px it fills the width, centred with 2 px above and below.
    EXPECT_EQ(plain.pixelColor(11, 0).alpha(), 0);
    EXPECT_EQ(plain.pixelColor(11, 21).alpha(), 0);
    // The dot: 5 × 5, one point in from the top-right corner of the design box.
    const QRect dot(16, 2 + 1, 5, 5);
    // The inner 3 × 3 of the dot has 9 pixels at most, so this also needs the plain paw to cover
    // no more than 4 of the whole 5 × 5.
    EXPECT_GT(countLike(badged, Qt::white, dot.adjusted(1, 1, -1, -1)), countLike(plain, Qt::white, dot) + 4);
    EXPECT_GT(badged.pixelColor(dot.center()).alpha(), 200);
}

TEST(StatusIcon, AtRatioTwoItIsDrawnAtTwiceThePixelsNotScaled) {
    StatusIconLook look;
    look.state.badged = true;
    const QPixmap one = StatusIcon::icon(look).pixmap(QSize(22, 22), 1.0);
    const QPixmap two = StatusIcon::icon(look).pixmap(QSize(22, 22), 2.0);
    EXPECT_EQ(one.size(), QSize(22, 22));
    EXPECT_EQ(two.size(), QSize(44, 44));
    EXPECT_DOUBLE_EQ(two.devicePixelRatio(), 2.0);
    // Drawn afresh, not a smoothed copy of the 22 px picture.
    const QImage fresh = two.toImage().convertToFormat(QImage::Format_ARGB32);
    // The picture a mere enlargement would give, for comparison with the fresh one.
    const QImage scaled = one.toImage().scaled(44, 44, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 44; ++x)
            if (std::abs(fresh.pixelColor(x, y).alpha() - scaled.pixelColor(x, y).alpha()) > 40) ++differing;
    EXPECT_GT(differing, 10);
    // The offered sizes for a StatusNotifierItem host.
    EXPECT_EQ(StatusIcon::icon(look).availableSizes(), (QList<QSize>{QSize(22, 22), QSize(44, 44)}));
}

TEST(StatusIcon, TheRingStrokesItsProgressInTheRingColour) {
    // 68 × 44 draws the 34 × 22 design at 2 px per point with no letterbox.
    const QSize size(68, 44);
    const QColor accent = StatusIcon::ringColor(true, false);
    const QColor green = StatusIcon::ringColor(true, true);
    EXPECT_EQ(accent, Theme::accent.resolve(ThemeAppearanceMode::dark));
    EXPECT_EQ(green, QColor(0x37A872));
    EXPECT_EQ(StatusIcon::ringColor(false, true), QColor(0x2E9E68));

    EXPECT_EQ(countLike(drawn(ring(0), size), accent), 0) << "no progress: no stroke";
    const int quarter = countLike(drawn(ring(0.25), size), accent);
    const int full = countLike(drawn(ring(1), size), accent);
    EXPECT_GT(quarter, 10);
    // A full ring should have about four times the pixels of a quarter; three leaves room for
    // stroke ends and antialiasing.
    EXPECT_GT(full, 3 * quarter);
    EXPECT_GT(countLike(drawn(ring(1, false, true), size), green), 3 * quarter) << "a break is green";
    EXPECT_EQ(countLike(drawn(ring(1, false, true), size), accent), 0);
    const int dashed = countLike(drawn(ring(1, true), size), accent);
    // Equal dashes and gaps leave about half the stroke, so the count must fall between a quarter
    // and three quarters of the full ring.
    EXPECT_LT(dashed, full * 3 / 4) << "paused: 2 on, 2 off";
    EXPECT_GT(dashed, full / 4);
}

TEST(StatusIcon, OneStepDrawsTheFirstFourSegmentsFromTheTopMiddle) {
    const QSize size(68, 44);
    const QColor accent = StatusIcon::ringColor(true, false);
    const QImage image = drawn(ring(1.0 / 48), size);
    // Four of 200 segments of a perimeter near 85.7 points: about 1.7 points right of the top
    // middle, at 2 px a point.
    const QRect start(2 * 17 - 2, 0, 8, 6);
    // The top middle is at pixel 34 and the stroke ends near 37, inside this box of columns 32 to
    // 39.
    EXPECT_GT(countLike(image, accent, start), 2);
    // Nothing further right, and below nothing left of column 31: the stroke is short, and it runs
    // clockwise.
    EXPECT_EQ(countLike(image, accent, QRect(2 * 17 + 8, 0, 30, 44)), 0);
    EXPECT_EQ(countLike(image, accent, QRect(0, 0, 2 * 17 - 3, 44)), 0);
    // 200 / 48 is 4.17, which comes down to 4 whole segments.
    EXPECT_EQ(CapsuleOutline::strokeEnd(1.0 / 48), 4);
}

TEST(StatusIcon, TheRingsBadgeIsTheLabelColour) {
    const QSize size(68, 44);
    const QImage plain = drawn(ring(0), size);
    const QImage badged = drawn(ring(0, false, false, true), size);
    // 4.5 points at (track right − 8, track top + 3): (25, 4.5) in the design.
    const QRect dot(2 * 25 + 2, 2 * 4.5 + 2, 5, 5);
    // The box is the middle 5 × 5 of a dot 9 pixels wide, clear of its soft edge. With progress 0
    // the two images differ only in the badge.
    EXPECT_GT(countLike(badged, Qt::white, dot), countLike(plain, Qt::white, dot) + 10);
}

TEST(StatusIcon, ThePulseAddsAnAccentBackdrop) {
    StatusIconLook look;
    look.highlighted = true;
    const QImage image = drawn(look, QSize(22, 22));
    // Row 1 lies in the gap above the paw, so only the backdrop is there.
    const QColor corner = image.pixelColor(11, 1);
    EXPECT_NEAR(corner.alphaF(), 0.35, 0.03);
    // Rebuilt without alpha, which was checked just above, to compare the colour alone.
    EXPECT_TRUE(near(QColor(corner.red(), corner.green(), corner.blue()), Theme::accent.resolve(ThemeAppearanceMode::dark), 10));
}

}  // namespace
