/*
 * Tests that named symbols are found, tinted and scaled, that names which cannot be drawn give an
 * empty result, and that paw prints land where they should. The checks work on pixels: shapes are
 * drawn on transparent images, so ink is whatever has an alpha above zero. The search folders are
 * static state of Symbol, shared by the tests, which is why the fixture saves and restores them.
 */
#include "Theme/Symbol.h"

#include "Theme/IconBadge.h"
#include "Theme/PawsMark.h"
#include "Theme/ThemeWidgetSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A pixel counts as soon as its alpha is above 0, so soft edges count in full and a result of 0
// means that nothing was drawn.
int symbolOpaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

class SymbolTest : public ::testing::Test {
protected:
    void SetUp() override { saved = Symbol::searchFolders(); }
    // Runs even when a fatal assertion ends the test early, so a test that points the search at a
    // temporary folder cannot affect the next one.
    void TearDown() override { Symbol::setSearchFolders(saved); }
    QStringList saved;
};

TEST_F(SymbolTest, EveryNamedSymbolShipsAndIsTintedIntoItsSquare) {
    const char* names[] = {"pawprint.fill", "flame.fill", "leaf.fill", "figure.stand", "figure.flexibility",
                           "drop.fill", "chevron.up.chevron.down", "speaker.slash", "speaker.slash.fill",
                           "speaker.wave.3.fill", "moon.stars.fill", "sun.max.fill", "sun.horizon.fill",
                           "sun.haze.fill"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Symbol::exists(QString::fromLatin1(name)));
        // A side of 24 at a scale of 2 gives 48 by 48 real pixels. The ink check below then asks
        // for more than 192 of those 2304.
        const QPixmap pixmap = Symbol::pixmap(QString::fromLatin1(name), 24, QColor(200, 30, 40), 2);
        ASSERT_EQ(pixmap.size(), QSize(48, 48));
        const QImage image = pixmap.toImage();
        EXPECT_GT(symbolOpaquePixels(image), 48 * 48 / 12) << "something is drawn";
        bool tinted = true;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                // Only fully opaque pixels are compared, since rounding in premultiplied alpha can
                // shift the colour of partly transparent ones.
                if (c.alpha() == 255 && (c.red() != 200 || c.green() != 30 || c.blue() != 40)) tinted = false;
            }
        EXPECT_TRUE(tinted) << "opaque pixels carry the tint";
    }
}

TEST_F(SymbolTest, UnknownAndBrokenSymbolsDrawNothingAndKeepTheirSpace) {
    QTemporaryDir folder;
    QFile broken(folder.filePath(QStringLiteral("broken.svg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The text stops in the middle of the path data with no closing tags, so the file is found but
    // cannot be parsed.
    broken.write("<svg xmlns='http://www.w3.org/2000/svg'><path d='M0 0 L");
    broken.close();
    Symbol::setSearchFolders({folder.path()});
    EXPECT_TRUE(Symbol::pixmap(QStringLiteral("broken"), 16, Qt::black, 1).isNull());
    EXPECT_TRUE(Symbol::pixmap(QStringLiteral("no.such.symbol"), 16, Qt::black, 1).isNull());
    EXPECT_TRUE(Symbol::pixmap(QStringLiteral("../broken"), 16, Qt::black, 1).isNull()) << "names are not paths";

    IconBadge badge(QStringLiteral("no.such.symbol"), Theme::accent);
    EXPECT_EQ(badge.sizeHint(), QSize(26, 26));
    EXPECT_EQ(symbolOpaquePixels(render(badge)), 0);
}

TEST_F(SymbolTest, PawsMarkGeometryAndAPainterLeftAsItWas) {
    PawsMark mark(2);
    EXPECT_EQ(mark.sizeHint(), QSize(34, 28));

    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Starting from a moved painter shows that paw() puts back the caller's transform; resetting
    // to the identity would lose the (3, 4) shift.
    painter.translate(3, 4);
    const QTransform before = painter.transform();
    PawsMarkDrawing::paw(painter, 9, -8, QPointF(0, 0), Qt::black);
    EXPECT_EQ(painter.transform(), before) << "the rotation does not leak";
    painter.end();

    // The small print sits lower right: at scale 2 its box starts at (20, 14).
    QImage markImage(34, 28, QImage::Format_ARGB32_Premultiplied);
    markImage.fill(Qt::transparent);
    QPainter markPainter(&markImage);
    PawsMarkDrawing::paw(markPainter, 12, 10, QPointF(20, 14), Qt::black);
    markPainter.end();
    int lowerRight = 0, upperLeft = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 34; ++x) {
            const bool inked = qAlpha(markImage.pixel(x, y)) > 0;
            // The limits 19 and 13 leave one pixel around the box's corner for the 10 degree tilt
            // and soft edges.
            if (x >= 19 && y >= 13) lowerRight += inked;
            if (x < 19 && y < 13) upperLeft += inked;
        }
    EXPECT_GT(lowerRight, 30);
    EXPECT_EQ(upperLeft, 0);
}

TEST_F(SymbolTest, AnUprightPawKeepsItsTopLeftCorner) {
    QImage rotated(20, 20, QImage::Format_ARGB32_Premultiplied), upright(20, 20, QImage::Format_ARGB32_Premultiplied);
    rotated.fill(Qt::transparent);
    upright.fill(Qt::transparent);
    {
        // Both painters live in this block so that they have ended before the images are compared.
        QPainter p(&upright);
        PawsMarkDrawing::paw(p, 12, 0, QPointF(4, 5), Qt::black);
        QPainter q(&rotated);
        Symbol::paint(q, QStringLiteral("pawprint.fill"), QRectF(4, 5, 12, 12), Qt::black);
    }
    EXPECT_EQ(upright, rotated) << "0 degrees draws the print exactly in its box";
}

}  // namespace
