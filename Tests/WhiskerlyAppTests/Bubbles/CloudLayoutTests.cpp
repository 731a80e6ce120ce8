/*
 * Measures one sample line with real fonts to check how bubble text is wrapped, drawn and fitted
 * into a cloud. CloudLayout supplies the font and a wrap width, and BubbleTextLayout turns both
 * into lines, a size and a drawing. To check a fit, the tests lay the text out again at the width
 * it returned. The results follow the application's font, which the whole process shares.
 */
#include "Bubbles/BubbleTextLayout.h"
#include "Bubbles/CloudLayout.h"

#include "Theme/TextStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

const QString kCloudLine = QStringLiteral("Time to stand up and stretch your legs for a moment, then a sip of water");

TEST(CloudLayout, TheTextFontIsTheRoundedBodyFontInPixels) {
    const QFont font = CloudLayout::textFont();
    EXPECT_EQ(font.pixelSize(), int(TextStyles::pixelSize(TextStyle::body)));
    EXPECT_EQ(font.weight(), QFont::Medium);
    if (QFontDatabase::families().contains(QStringLiteral("Quicksand"))) {
        // QFontInfo tells which family the font really resolved to, so the answer can be Quicksand
        // only where that family is installed.
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Quicksand"));
    }
    EXPECT_EQ(CloudLayout::textFont(2).pixelSize(), 2 * font.pixelSize());
}

TEST(CloudLayout, TheFontFollowsTheApplicationsTextSize) {
    const QFont before = QApplication::font();
    QFont larger = before;
    larger.setPixelSize(20);
    QApplication::setFont(larger);
    const int size = CloudLayout::textFont().pixelSize();
    const CloudFit bigger = CloudLayout::fit(kCloudLine, 240, std::nullopt);
    // Put back before the comparison, because the fits it makes must measure with the usual font.
    QApplication::setFont(before);
    EXPECT_EQ(size, 20);
    EXPECT_GT(bigger.ellipse.a * bigger.ellipse.b,
              CloudLayout::fit(kCloudLine, 240, std::nullopt).ellipse.a * CloudLayout::fit(kCloudLine, 240, std::nullopt).ellipse.b);
}

TEST(BubbleTextLayout, NarrowerWrapsGiveMoreLinesAndTheSizeMatchesThem) {
    const QFont font = CloudLayout::textFont();
    const BubbleTextLayout wide(kCloudLine, font, 2000);
    const BubbleTextLayout narrow(kCloudLine, font, 120);
    EXPECT_EQ(wide.lineCount(), 1);
    EXPECT_GE(narrow.lineCount(), 4);
    EXPECT_LE(narrow.size().width(), 122);
    // The wide layout has a single line, so its height is one line's height. The check below
    // allows a pixel of rounding for each line.
    const double lineHeight = wide.size().height();
    EXPECT_NEAR(narrow.size().height(), narrow.lineCount() * lineHeight, narrow.lineCount());
    EXPECT_EQ(BubbleTextLayout(QString(), font, 100).lineCount(), 1);
    EXPECT_GT(BubbleTextLayout(QString(), font, 100).size().height(), 0) << "an empty text keeps one line";
}

TEST(BubbleTextLayout, DrawsInsideWhatItMeasured) {
    const QFont font = CloudLayout::textFont();
    const BubbleTextLayout layout(kCloudLine, font, 150);
    const QSizeF size = layout.size();
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QPointF origin(100, 50);
    const double box = 200;
    {
        // The painter has to end before the pixels are read, hence the inner scope.
        QPainter painter(&image);
        layout.draw(painter, origin, box, Qt::black);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    // Lines are centred in the box: text 140 wide would start at 100 + (200 - 140) / 2 = 130.
    const QRectF measured(origin.x() + (box - size.width()) / 2, origin.y(), size.width(), size.height());
    EXPECT_TRUE(measured.adjusted(-2, -1, 2, 1).contains(QRectF(ink))) << "ink within the measured box";
    EXPECT_NEAR(ink.center().x(), origin.x() + box / 2, 8) << "centred on the box";
}

TEST(CloudLayout, FitKeepsTheLineLimitAndTheButtonRow) {
    const CloudFit plain = CloudLayout::fit(kCloudLine, 240, std::nullopt);
    EXPECT_GE(plain.wrapWidth, 80);
    EXPECT_LE(plain.wrapWidth, 240);
    EXPECT_LE(BubbleTextLayout(kCloudLine, CloudLayout::textFont(), plain.wrapWidth).lineCount(), 4);
    const CloudFit buttons = CloudLayout::fit(kCloudLine, 300, CloudContentSize{220, 24});
    EXPECT_GE(buttons.contentWidth, 220);
    // The text is measured at the width the fit chose. If it is 60 high, the content is 60 + 24 +
    // 8 = 92 high.
    EXPECT_DOUBLE_EQ(buttons.contentHeight,
                     BubbleTextLayout(kCloudLine, CloudLayout::textFont(), buttons.wrapWidth).size().height() + 24 + 8);
}

}  // namespace
