#include "CatPacks/CatImageDecoder.h"
#include "CatPacks/LookFixtures.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

TEST(CatImageDecoder, MeasuresHeadersOfFilesAndBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("frame.png");
    writeFile(path, pngBytes(120, 80));
    EXPECT_EQ(CatImageDecoder::infoAt(path), (CatFrameInfo{120, 80}));
    EXPECT_EQ(CatImageDecoder::infoAt(dir.filePath("missing.png")), std::nullopt);
    const CatImageDecoder decoder;
    EXPECT_EQ(decoder.info(pngBytes(33, 44)), (CatFrameInfo{33, 44}));
    EXPECT_EQ(decoder.info("plain text, not a picture"), std::nullopt);
    EXPECT_EQ(decoder.info({}), std::nullopt);
}

TEST(CatImageDecoder, ThumbnailsBoundTheLongestSideWithoutEnlarging) {
    struct Case {
        const char* rule;
        QSize source;
        int limit;
        QSize expected;
    };
    const Case cases[] = {
        {"a square scaled down", {512, 512}, 280, {280, 280}},
        {"the aspect ratio is kept", {400, 200}, 100, {100, 50}},
        {"never enlarged", {50, 40}, 280, {50, 40}},
        {"a limit of 0 means 1 pixel", {64, 64}, 0, {1, 1}},
        {"a negative limit means 1 pixel", {64, 32}, -5, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto image = CatImageDecoder::thumbnail(pngBytes(c.source.width(), c.source.height()), c.limit);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->size(), c.expected);
    }
    EXPECT_EQ(CatImageDecoder::thumbnail(std::nullopt, 100), std::nullopt);
    EXPECT_EQ(CatImageDecoder::thumbnail(QByteArray(), 100), std::nullopt);
    EXPECT_EQ(CatImageDecoder::thumbnail(QByteArray("GIF89a nonsense"), 100), std::nullopt);
}

TEST(CatImageDecoder, ThumbnailsArePremultipliedAndTakeNoColourFromClearPixels) {
    // Clear red on the left half, opaque blue on the right: scaled to one pixel wide, only blue
    // may show, at half coverage.
    QImage source(8, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) source.setPixel(x, y, x < 4 ? qRgba(255, 0, 0, 0) : qRgba(0, 0, 255, 255));
    const QByteArray png = pngBytes(source);
    ASSERT_FALSE(png.isEmpty());

    const auto image = CatImageDecoder::thumbnail(png, 2);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->format(), QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(image->size(), QSize(2, 1));
    const QRgb left = image->pixel(0, 0), right = image->pixel(1, 0);
    EXPECT_EQ(qRed(left), 0);
    EXPECT_EQ(qAlpha(left), 0);
    EXPECT_EQ(qRed(right), 0);
    EXPECT_EQ(qAlpha(right), 255);
    EXPECT_EQ(qBlue(right), 255);

    const auto unscaled = CatImageDecoder::thumbnail(png, 100);
    ASSERT_TRUE(unscaled.has_value());
    EXPECT_EQ(unscaled->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(unscaled->pixel(0, 0), qRgba(0, 0, 0, 0));
}

TEST(CatImageDecoder, DownscalingAveragesPremultipliedPixelsInEveryWay) {
    // One 2 by 2 block of opaque white, clear red, half-covered red and opaque black per
    // output pixel; the averages are taken of premultiplied colours.
    const QRgb block[2][2] = {{qRgba(255, 255, 255, 255), qRgba(255, 0, 0, 0)}, {qRgba(255, 0, 0, 128), qRgba(0, 0, 0, 255)}};
    struct Case {
        int side;      // of the square source
        int limit;     // the thumbnail's longest side
        QSize expected;
    };
    // 8 to 2 and 4 to 2 halve; 12 to 3 halves twice and leaves nothing to scale; 6 to 2
    // halves once and scales the rest.
    for (const Case c : {Case{4, 2, {2, 2}}, Case{8, 2, {2, 2}}, Case{12, 3, {3, 3}}, Case{6, 2, {2, 2}}}) {
        QImage source(c.side, c.side, QImage::Format_ARGB32);
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x) source.setPixel(x, y, block[y % 2][x % 2]);
        const QByteArray png = pngBytes(source);
        ASSERT_FALSE(png.isEmpty());
        const auto image = CatImageDecoder::thumbnail(png, c.limit);
        ASSERT_TRUE(image.has_value()) << c.side;
        EXPECT_EQ(image->format(), QImage::Format_ARGB32_Premultiplied) << c.side;
        ASSERT_EQ(image->size(), c.expected) << c.side;
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x) {
                const QRgb p = image->pixel(x, y);
                // (255 + 0 + 128 + 0) / 4 red, 255 / 4 green and blue, (255 + 128 + 255) / 4 alpha.
                EXPECT_NEAR(qRed(p), 96, 1) << c.side << " at " << x << "," << y;
                EXPECT_NEAR(qGreen(p), 64, 1) << c.side << " at " << x << "," << y;
                EXPECT_NEAR(qBlue(p), 64, 1) << c.side << " at " << x << "," << y;
                EXPECT_NEAR(qAlpha(p), 160, 1) << c.side << " at " << x << "," << y;
            }
    }
}

TEST(CatImageDecoder, TruncatedPixelsMeasureButDoNotDecode) {
    const QByteArray whole = pngBytes(200, 200);
    const QByteArray truncated = whole.left(whole.size() / 2);
    const CatImageDecoder decoder;
    EXPECT_TRUE(decoder.decodes(whole));
    EXPECT_EQ(decoder.info(truncated), (CatFrameInfo{200, 200}));
    EXPECT_FALSE(decoder.decodes(truncated));
    EXPECT_EQ(CatImageDecoder::thumbnail(truncated, 100), std::nullopt);
}

TEST(CatImageDecoder, APictureOverTheCanvasCapIsNeverDecoded) {
    const CatImageDecoder decoder;
    const QByteArray huge = pngClaimingSize(60000, 60000);
    EXPECT_EQ(decoder.info(huge), (CatFrameInfo{60000, 60000}));
    EXPECT_FALSE(decoder.decodes(huge));
    EXPECT_EQ(CatImageDecoder::thumbnail(huge, 280), std::nullopt);
    EXPECT_FALSE(decoder.decodes(pngClaimingSize(2049, 16)));
}

TEST(CatImageDecoder, TheAllocationLimitStillAdmitsACanvasAtTheCap) {
    EXPECT_EQ(CatImageDecoder::allocationLimitMegabytes(), 16);
    const QByteArray atCap = pngBytes(2048, 2048);
    EXPECT_TRUE(CatImageDecoder().decodes(atCap));
    const auto image = CatImageDecoder::thumbnail(atCap, 400);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(400, 400));
}

}  // namespace
