/*
 * Checks CatImageDecoder on pictures whose right answer is known: PNGs written in many layouts,
 * finished files with one thing broken, and headers claiming sizes the file does not have. To make
 * them, writtenPng fills a picture and has writePng stream it into a byte array, while chunksOf
 * and assembled take a file apart and put it back together. Measuring, the full decode check and
 * thumbnails are tested, often on the same bytes, because they have to agree. Memory use and stray
 * output are observed from outside the decoder, through a child process and a redirected standard
 * error.
 */
#include "CatPacks/CatImageDecoder.h"
#include "CatPacks/ChildPeak.h"
#include "CatPacks/LookFixtures.h"

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <vector>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// PNG layouts Qt's writer cannot all make, written with libpng.
struct PngLayout {
    // Names the layout in the trace of a failing check.
    const char* name;
    // One of libpng's PNG_COLOR_TYPE_* values, which also decides the number of channels in
    // writtenPng.
    int colourType;
    // Bits per sample, not per pixel: 16-bit RGBA takes 8 bytes a pixel.
    int depth;
    bool interlaced = false;
    bool transparency = false;  // a tRNS chunk: palette alphas, or one 8-bit gray or RGB colour clear
    bool linearGamma = false;   // a gAMA chunk of 1.0
    int filter = 0;             // one PNG_FILTER_* for every row; 0 leaves libpng to choose per row
};

// Everything writePng needs, owned by its caller and passed by pointer, so that a longjmp out of
// libpng skips no destructor.
struct PngPicture {
    PngLayout layout;
    png_uint_32 width, height;
    // Pointers into the caller's sample buffer, which must stay alive and unmoved until the file
    // is written.
    std::vector<png_bytep> rows;
    // Room for the largest palette; only the first 2^depth entries are written, 16 of them at 4
    // bits.
    png_color palette[256];
    png_byte alphas[256];
    png_color_16 clear;
};

// libpng's write callback: the I/O pointer is the byte array given to png_set_write_fn, and the
// file grows at its end.
void appendPngBytes(png_structp png, png_bytep data, size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// libpng leaves by longjmp: nothing here has a destructor.
bool writePng(png_structp png, png_infop info, PngPicture* picture, QByteArray* out) {
    // An error in any libpng call below comes back here with a nonzero value, so failure is
    // reported as false and the caller still frees the structs.
    if (setjmp(png_jmpbuf(png))) return false;
    const PngLayout& layout = picture->layout;
    png_set_write_fn(png, out, appendPngBytes, nullptr);
    png_set_IHDR(png, info, picture->width, picture->height, layout.depth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const bool palette = layout.colourType == PNG_COLOR_TYPE_PALETTE;
    // The palette has to be set before its alphas, and both before png_write_info writes the
    // chunks that precede the pixels.
    if (palette) png_set_PLTE(png, info, picture->palette, 1 << layout.depth);
    if (layout.transparency && palette) png_set_tRNS(png, info, picture->alphas, 1 << layout.depth, nullptr);
    if (layout.transparency && !palette) png_set_tRNS(png, info, nullptr, 1, &picture->clear);
    if (layout.linearGamma) png_set_gAMA_fixed(png, info, PNG_GAMMA_LINEAR);
    // Skipped for 0 because libpng would take that value as a request for the None filter instead
    // of choosing for itself.
    if (layout.filter) png_set_filter(png, PNG_FILTER_TYPE_BASE, layout.filter);
    png_write_info(png, info);
    // Takes the whole picture at once, so libpng makes the seven Adam7 passes itself when the
    // layout is interlaced.
    png_write_image(png, picture->rows.data());
    png_write_end(png, nullptr);
    return true;
}

// Samples, palette entries and alphas from a fixed pseudo-random sequence, so each takes
// many values; empty when it cannot be written.
QByteArray writtenPng(const PngLayout& layout, int width, int height) {
    // Palette and plain gray pictures fall through to one channel.
    const int channels = layout.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : layout.colourType == PNG_COLOR_TYPE_RGB     ? 3
                         : layout.colourType == PNG_COLOR_TYPE_GA      ? 2
                                                                       : 1;
    // Rows are rounded up to whole bytes: 37 pixels of 1-bit gray are 37 bits, so (37 + 7) / 8 = 5
    // bytes, and 37 pixels of 16-bit RGBA are 296 bytes.
    const size_t rowBytes = (size_t(width) * channels * layout.depth + 7) / 8;
    // Any fixed start other than 0 would do; from 0 the shifts and XORs below would give 0 for
    // ever.
    quint32 state = 2463534242u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return png_byte(state >> 24);
    };
    std::vector<png_byte> samples(rowBytes * height);
    for (auto& sample : samples) sample = next();
    PngPicture picture{layout, png_uint_32(width), png_uint_32(height), {}, {}, {}, {}};
    // Braces evaluate the three calls from left to right, so the palette is the same with every
    // compiler.
    for (auto& colour : picture.palette) colour = {next(), next(), next()};
    for (auto& alpha : picture.alphas) alpha = next();
    if (layout.transparency && layout.colourType != PNG_COLOR_TYPE_PALETTE) {
        // The first pixel's colour made clear, and given to every seventh pixel so it shows.
        const size_t pixel = size_t(channels);
        for (size_t at = 0; at + pixel <= samples.size(); at += 7 * pixel)
            std::copy_n(samples.begin(), pixel, samples.begin() + qsizetype(at));
        // The fields are palette index, red, green, blue and gray. A gray picture has one sample
        // per pixel, so the guards keep green and blue from reading past the first pixel.
        picture.clear = {0, samples[0], samples[pixel > 1 ? 1 : 0], samples[pixel > 2 ? 2 : 0], samples[0]};
    }
    // Taken only once the samples have their final size, since a later resize would leave these
    // pointers dangling.
    for (int y = 0; y < height; ++y) picture.rows.push_back(samples.data() + y * rowBytes);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    QByteArray out;
    // A failure part way through leaves the bytes written so far in the array; clearing them makes
    // empty the one sign of failure.
    if (!writePng(png, info, &picture, &out)) out.clear();
    // Reached after success and failure alike, because writePng returns normally in both cases.
    png_destroy_write_struct(&png, &info);
    return out;
}

// Where the first chunk of the type starts, at its length; -1 when there is none.
qsizetype chunkAt(const QByteArray& png, const char* type) {
    // The first chunk follows the 8-byte signature, and each has 12 bytes around its data: length,
    // type and CRC. An IHDR of 13 bytes at 8 therefore puts the next chunk at 8 + 12 + 13 = 33.
    for (qsizetype at = 8; at + 12 <= png.size(); at += 12 + qFromBigEndian<quint32>(png.constData() + at))
        if (png.mid(at + 4, 4) == type) return at;
    return -1;
}

// One chunk without its length and CRC, which assembled works out again, so a test can change the
// data and still get a well-formed chunk.
struct Chunk {
    QByteArray type, data;
};

std::vector<Chunk> chunksOf(const QByteArray& png) {
    std::vector<Chunk> chunks;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        chunks.push_back({png.mid(at + 4, 4), png.mid(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

// The chunks as a file, each with its right CRC.
QByteArray assembled(const std::vector<Chunk>& chunks) {
    // The signature contains no zero byte, so building it from a C string keeps all 8 bytes.
    QByteArray png("\x89PNG\r\n\x1a\n");
    for (const auto& chunk : chunks) {
        char number[4];
        qToBigEndian(quint32(chunk.data.size()), number);
        png.append(number, 4).append(chunk.type).append(chunk.data);
        // The CRC covers the type and the data but not the length.
        qToBigEndian(crc32(chunk.type + chunk.data), number);
        png.append(number, 4);
    }
    return png;
}

// Goes by the size of the first image, so the second must be at least as large.
int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// What the call writes to the process's standard error, past any Qt message handler.
QByteArray stderrOf(const std::function<void()>& call) {
    // Text already buffered has to go to the real standard error, or it would be counted as the
    // call's output.
    std::fflush(stderr);
    FILE* sink = std::tmpfile();
    const int saved = dup(STDERR_FILENO);
    // Redirecting the descriptor rather than the stream catches whatever writes to standard error,
    // libpng's default messages included.
    dup2(fileno(sink), STDERR_FILENO);
    call();
    // Flushed while the descriptor still points at the temporary file; after the next line the
    // text would escape the capture.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    QByteArray text;
    // The redirected descriptor shares its file position with the sink, which therefore stands at
    // the end of the captured text.
    std::rewind(sink);
    char chunk[256];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, sink)) > 0;) text.append(chunk, qsizetype(n));
    std::fclose(sink);
    return text;
}

TEST(CatImageDecoder, MeasuresHeadersOfFilesAndBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("frame.png");
    writeFile(path, pngBytes(120, 80));
    EXPECT_EQ(CatImageDecoder::infoAt(path), (CatFrameInfo{120, 80}));
    // A file that is not there, bytes that are no picture and empty bytes all give nullopt rather
    // than a size of 0 by 0.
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
    // Absent, empty and unreadable data are answered alike, so a caller has one failure to handle.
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

    // A limit of 2 takes 8 by 4 down to 2 by 1: the left pixel averages only clear red and the
    // right one only opaque blue.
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

    // The limit is above the longest side, so nothing is scaled; the clear red must still lose its
    // colour, since multiplying by an alpha of 0 leaves 0 in every channel.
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
                // The sums come to 383 / 4 = 95.75 red, 255 / 4 = 63.75 green and blue, and 638 /
                // 4 = 159.5 alpha; the tolerance of 1 allows for rounding at different steps.
                const QRgb p = image->pixel(x, y);
                // (255 + 0 + 128 + 0) / 4 red, 255 / 4 green and blue, (255 + 128 + 255) / 4 alpha.
                EXPECT_NEAR(qRed(p), 96, 1) << c.side << " at " << x << "," << y;
                EXPECT_NEAR(qGreen(p), 64, 1) << c.side << " at " << x << "," << y;
                EXPECT_NEAR(qBlue(p), 64, 1) << c.side << " at " << x << "," << y;
                EXPECT_NEAR(qAlpha(p), 160, 1) << c.side << " at " << x << "," << y;
            }
    }
}

TEST(CatImageDecoder, AFrameHalvedAsItIsReadMatchesTheWholeFrameHalved) {
    // Varied pixels, clear, opaque and in between, in an RGBA and an opaque RGB file; 64 by 48
    // shown within 32 is halved once and left at that.
    for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32}) {
        QImage source(64, 48, format);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                // Every fifth value of the first sum is clear, a third of the remaining diagonals
                // are opaque, and the rest vary. The RGB32 source ignores this alpha.
                const int alpha = (x * 37 + y * 11) % 5 == 0 ? 0 : (x + y) % 3 == 0 ? 255 : (x * 7 + y * 13) % 256;
                source.setPixel(x, y, qRgba((x * 29) % 256, (y * 53) % 256, (x * y) % 256, alpha));
            }
        const QByteArray png = pngBytes(source);
        ASSERT_FALSE(png.isEmpty());
        // A limit far above 64 gives the unscaled premultiplied pixels, from which the expected
        // half is worked out below.
        const auto whole = CatImageDecoder::thumbnail(png, 1000);
        const auto half = CatImageDecoder::thumbnail(png, 32);
        ASSERT_TRUE(whole && half);
        ASSERT_EQ(whole->size(), QSize(64, 48));
        ASSERT_EQ(half->size(), QSize(32, 24));
        // Each premultiplied word of the half the rounded mean of its block's, channel by channel.
        const auto word = [](const QImage& image, int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; };
        int differing = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb block[] = {word(*whole, 2 * x, 2 * y), word(*whole, 2 * x + 1, 2 * y),
                                      word(*whole, 2 * x, 2 * y + 1), word(*whole, 2 * x + 1, 2 * y + 1)};
                QRgb mean = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    // Starting at 2 rounds the division by 4 to the nearest: bytes 1, 1, 2 and 3
                    // give (2 + 7) / 4 = 2, where plain division would give 1. Four times 255
                    // gives 1022 / 4 = 255, so no channel spills into the next.
                    int sum = 2;
                    for (const QRgb w : block) sum += int(w >> shift & 0xff);
                    mean |= QRgb(sum / 4) << shift;
                }
                if (word(*half, x, y) != mean) ++differing;
            }
        EXPECT_EQ(differing, 0) << "format " << format;
    }
}

TEST(CatImageDecoder, TruncatedPixelsMeasureButDoNotDecode) {
    const QByteArray whole = pngBytes(200, 200);
    // Half the file still holds the whole header, so measuring works while the pixels run out.
    const QByteArray truncated = whole.left(whole.size() / 2);
    const CatImageDecoder decoder;
    EXPECT_TRUE(decoder.decodes(whole));
    EXPECT_EQ(decoder.info(truncated), (CatFrameInfo{200, 200}));
    EXPECT_FALSE(decoder.decodes(truncated));
    EXPECT_EQ(CatImageDecoder::thumbnail(truncated, 100), std::nullopt);
}

TEST(CatImageDecoder, EveryKindOfPngDecodesToTheSamePixelsAsQtsReader) {
    // The positional flags after the depth are interlaced, transparency and linear gamma. The
    // cases that force one filter make sure that each row filter is decoded for both RGBA and RGB,
    // whatever libpng would have picked.
    const PngLayout layouts[] = {
        {"8-bit RGBA with partial alpha", PNG_COLOR_TYPE_RGBA, 8},
        {"8-bit RGBA, interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
        {"8-bit RGBA whose file gamma of 1.0 is not applied", PNG_COLOR_TYPE_RGBA, 8, false, false, true},
        {"RGB without alpha", PNG_COLOR_TYPE_RGB, 8},
        {.name = "8-bit RGBA, every row unfiltered", .colourType = PNG_COLOR_TYPE_RGBA, .depth = 8, .filter = PNG_FILTER_NONE},
        {.name = "8-bit RGBA, every row Sub", .colourType = PNG_COLOR_TYPE_RGBA, .depth = 8, .filter = PNG_FILTER_SUB},
        {.name = "8-bit RGBA, every row Up", .colourType = PNG_COLOR_TYPE_RGBA, .depth = 8, .filter = PNG_FILTER_UP},
        {.name = "8-bit RGBA, every row Average", .colourType = PNG_COLOR_TYPE_RGBA, .depth = 8, .filter = PNG_FILTER_AVG},
        {.name = "8-bit RGBA, every row Paeth", .colourType = PNG_COLOR_TYPE_RGBA, .depth = 8, .filter = PNG_FILTER_PAETH},
        {.name = "RGB, every row unfiltered", .colourType = PNG_COLOR_TYPE_RGB, .depth = 8, .filter = PNG_FILTER_NONE},
        {.name = "RGB, every row Sub", .colourType = PNG_COLOR_TYPE_RGB, .depth = 8, .filter = PNG_FILTER_SUB},
        {.name = "RGB, every row Up", .colourType = PNG_COLOR_TYPE_RGB, .depth = 8, .filter = PNG_FILTER_UP},
        {.name = "RGB, every row Average", .colourType = PNG_COLOR_TYPE_RGB, .depth = 8, .filter = PNG_FILTER_AVG},
        {.name = "RGB, every row Paeth", .colourType = PNG_COLOR_TYPE_RGB, .depth = 8, .filter = PNG_FILTER_PAETH},
        {"RGB with a clear colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"8-bit palette with alphas", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"4-bit palette, interlaced", PNG_COLOR_TYPE_PALETTE, 4, true},
        {"1-bit gray", PNG_COLOR_TYPE_GRAY, 1},
        {"2-bit gray, interlaced", PNG_COLOR_TYPE_GRAY, 2, true},
        {"8-bit gray with a clear value", PNG_COLOR_TYPE_GRAY, 8, false, true},
        {"gray with alpha", PNG_COLOR_TYPE_GA, 8},
        // Rounded by Qt from all 16 bits; stripping them first would differ by one here and there.
        {"16-bit RGBA", PNG_COLOR_TYPE_RGBA, 16},
        {"16-bit gray", PNG_COLOR_TYPE_GRAY, 16},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // Odd sides, below the limit: nothing is scaled.
        const QByteArray png = writtenPng(layout, 37, 23);
        ASSERT_FALSE(png.isEmpty());
        // Brought to the thumbnail's premultiplied format first, so that the comparison is between
        // like pixels and has to be exact.
        const QImage reference = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(reference.size(), QSize(37, 23));
        const auto image = CatImageDecoder::thumbnail(png, 64);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->format(), QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(image->size(), reference.size());
        EXPECT_EQ(differingPixels(*image, reference), 0);
    }
}

TEST(CatImageDecoder, BrokenPngsAreRefusedAndBrokenSideChunksDroppedWithoutAWord) {
    // Written with a gamma chunk so there is a side chunk to damage; its pixels, decoded intact,
    // are what every still readable variant must give.
    const QByteArray whole = writtenPng({"", PNG_COLOR_TYPE_RGBA, 8, false, false, true}, 64, 64);
    const auto expected = CatImageDecoder::thumbnail(whole, 64);
    ASSERT_TRUE(expected.has_value());
    const qsizetype gama = chunkAt(whole, "gAMA"), idat = chunkAt(whole, "IDAT");
    ASSERT_GT(gama, 0);
    ASSERT_GT(idat, 0);
    // A chunk's data starts 8 bytes after its length field, so data + length is the first byte of
    // the IDAT's CRC and data + length / 2 is in the middle of its pixels.
    const qsizetype data = idat + 8, length = qFromBigEndian<quint32>(whole.constData() + idat);
    const auto flipped = [&whole](qsizetype at) {
        QByteArray bytes = whole;
        bytes[at] = char(bytes[at] ^ 0x20);
        return bytes;
    };
    // The pixels' zlib stream taken apart: its rows, filter bytes and all, changed and
    // compressed anew in place of the file's IDATs, the other chunks kept.
    const std::vector<Chunk> chunks = chunksOf(whole);
    // The range from here to pastIdats is the unbroken run of IDATs, however many libpng split the
    // pixels into; their data joined is one zlib stream.
    const auto firstIdat = std::find_if(chunks.begin(), chunks.end(), [](const Chunk& c) { return c.type == "IDAT"; });
    const auto pastIdats = std::find_if(firstIdat, chunks.end(), [](const Chunk& c) { return c.type != "IDAT"; });
    QByteArray stream;
    std::for_each(firstIdat, pastIdats, [&stream](const Chunk& c) { stream += c.data; });
    // Each row is one filter byte and 64 RGBA pixels: 257 bytes, so 64 rows unpack to 16448.
    constexpr int rowBytes = 1 + 64 * 4;
    // qUncompress wants the unpacked size as four big-endian bytes in front of the zlib stream,
    // which a PNG does not store.
    QByteArray expectedSize(4, '\0');
    qToBigEndian(quint32(64 * rowBytes), expectedSize.data());
    const QByteArray rows = qUncompress(expectedSize + stream);
    ASSERT_EQ(rows.size(), 64 * rowBytes);
    // Puts the given chunks where the run of IDATs was; they need not all be IDATs, which lets one
    // case place a text chunk between two halves.
    const auto withIdats = [&](const std::vector<Chunk>& idats) {
        std::vector<Chunk> changed(chunks.begin(), firstIdat);
        changed.insert(changed.end(), idats.begin(), idats.end());
        changed.insert(changed.end(), pastIdats, chunks.end());
        return assembled(changed);
    };
    const auto compressed = [](const QByteArray& rows) { return qCompress(rows).mid(4); };  // past Qt's size
    const auto withRows = [&](const QByteArray& rows) { return withIdats({{"IDAT", compressed(rows)}}); };
    QByteArray badFilter = rows;
    // The first byte of row 17 is its filter type. PNG defines types 0 to 4, so 5 is the first
    // unknown one.
    badFilter[17 * rowBytes] = 5;
    QByteArray badHeader = compressed(rows);
    // The two header bytes of a zlib stream, read as one number, must be a multiple of 31;
    // changing the lowest bit moves it by 1 and breaks that.
    badHeader[1] = char(badHeader[1] ^ 1);
    // Cut in two for the case with a side chunk in between: the halves join into a good stream,
    // but PNG requires IDATs to follow one another directly.
    const QByteArray recompressed = compressed(rows), half = recompressed.left(recompressed.size() / 2);
    std::vector<Chunk> unknownCritical = chunks;
    // Goes in after IHDR, which has to stay first. The capital first letter marks the type as
    // critical, so a reader that does not know it may not skip it.
    unknownCritical.insert(unknownCritical.begin() + 1, Chunk{"BLOB", "whatever it means"});
    // Offsets used in the cases: 8 + 8 + 13 = 29 is the first CRC byte of IHDR, and the last 12
    // bytes of the file are the empty end chunk.
    const struct {
        const char* rule;
        QByteArray bytes;
        bool decodes;
    } cases[] = {
        {"a byte of the pixels flipped", flipped(data + length / 2), false},
        {"the pixels whole but their checksum wrong", flipped(data + length), false},
        {"the header's checksum wrong", flipped(8 + 8 + 13), false},
        {"cut in the pixels", whole.left(data + length / 2), false},
        {"cut before the end chunk", whole.left(whole.size() - 12), false},
        // Dropped, as by Qt's reader: neither applies a gamma anyway.
        {"the gamma chunk's checksum wrong", flipped(gama + 8 + 4), true},
        {"the pixels compressed anew in one IDAT", withRows(rows), true},
        {"a row's filter type unknown", withRows(badFilter), false},
        {"the rows a byte short", withRows(rows.chopped(1)), false},
        // libpng alone takes more rows than the header's with a warning; the common layout is
        // read strictly.
        {"a row too many", withRows(rows + rows.right(rowBytes)), false},
        {"a zlib header that does not check", withIdats({{"IDAT", badHeader}}), false},
        {"the pixels split around a side chunk",
         withIdats({{"IDAT", half}, {"tEXt", QByteArray("Comment\0between", 15)}, {"IDAT", recompressed.mid(half.size())}}),
         false},
        {"an unknown critical chunk", assembled(unknownCritical), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        std::optional<QImage> image;
        // The thumbnail is made inside the capture, so a warning printed on the way fails the case
        // even when the result is right.
        const QByteArray printed = stderrOf([&] { image = CatImageDecoder::thumbnail(c.bytes, 64); });
        if (c.decodes) {
            ASSERT_TRUE(image.has_value());
            EXPECT_EQ(differingPixels(*image, *expected), 0);
        } else {
            EXPECT_EQ(image, std::nullopt);
        }
        EXPECT_TRUE(printed.isEmpty()) << printed.toStdString();
        // The pack validator's check reads the same way.
        EXPECT_EQ(CatImageDecoder().decodes(c.bytes), c.decodes);
    }
}

TEST(CatImageDecoder, APictureOverTheCanvasCapIsNeverDecoded) {
    const CatImageDecoder decoder;
    const QByteArray huge = pngClaimingSize(60000, 60000);
    // Measuring reports whatever the header claims; refusing a size is left to decoding.
    EXPECT_EQ(decoder.info(huge), (CatFrameInfo{60000, 60000}));
    EXPECT_FALSE(decoder.decodes(huge));
    EXPECT_EQ(CatImageDecoder::thumbnail(huge, 280), std::nullopt);
    // The cap is 2048 a side, so 2049 is the smallest width refused, however low the picture.
    EXPECT_FALSE(decoder.decodes(pngClaimingSize(2049, 16)));
    // Whole pixels, one column too wide.
    EXPECT_EQ(CatImageDecoder::thumbnail(pngBytes(2049, 2), 280), std::nullopt);
}

TEST(CatImageDecoder, TheAllocationLimitStillAdmitsACanvasAtTheCap) {
    // 2048 by 2048 pixels at 4 bytes each are exactly 16 MiB, so a smaller limit would refuse a
    // canvas that the cap allows.
    EXPECT_EQ(CatImageDecoder::allocationLimitMegabytes(), 16);
    const QByteArray atCap = pngBytes(2048, 2048);
    EXPECT_TRUE(CatImageDecoder().decodes(atCap));
    const auto image = CatImageDecoder::thumbnail(atCap, 400);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(400, 400));
}

// The file with a side chunk inserted right after its IHDR: `data` whole, its length field
// saying `claimed` bytes.
QByteArray withSideChunk(const QByteArray& png, const QByteArray& type, const QByteArray& data, quint32 claimed) {
    char length[4];
    qToBigEndian(claimed, length);
    char crc[4];
    // Taken over the data really present, so the chunk is well formed when the claimed length is
    // the true one, and only then.
    qToBigEndian(crc32(type + data), crc);
    constexpr qsizetype pastIhdr = 8 + 12 + 13;
    return png.left(pastIhdr) + QByteArray(length, 4) + type + data + QByteArray(crc, 4) + png.mid(pastIhdr);
}

TEST(CatImageDecoder, SideChunksClaimingGigabytesAreSkippedUnallocated) {
    // The length is given because the text contains a zero byte, which ends the keyword of a text
    // chunk.
    const QByteArray text = QByteArray("Comment\0", 8) + QByteArray(200, 'x');
    // The first four claims run far past the end of the file, so those are refused; the 5 MB
    // profile is really there and is only skipped, so its pixels still decode.
    const struct {
        const char* rule;
        QByteArray bytes;
        bool decodes;
    } cases[] = {
        // 324 bytes or so, as found: libpng zero-filled 2.1 GB for the text before it found the file short.
        {"8-bit RGBA, a tEXt claiming 0x7e000003 bytes", withSideChunk(pngBytes(8, 8), "tEXt", text, 0x7e000003), false},
        {"16-bit RGBA, which Qt's reader was left",
         withSideChunk(writtenPng({"", PNG_COLOR_TYPE_RGBA, 16}, 8, 8), "tEXt", text, 0x7e000003), false},
        {"a palette, read by libpng", withSideChunk(writtenPng({"", PNG_COLOR_TYPE_PALETTE, 8}, 8, 8), "zTXt", text, 0x7e000003),
         false},
        {"an unknown side chunk", withSideChunk(writtenPng({"", PNG_COLOR_TYPE_GRAY, 8}, 8, 8), "zzZz", text, 0x7ffffff0), false},
        {"an ICC profile of 5 MB present in full, over the chunk limit",
         withSideChunk(writtenPng({"", PNG_COLOR_TYPE_PALETTE, 8}, 8, 8), "iCCP", QByteArray(5 << 20, 'p'), 5 << 20), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const QByteArray bytes = c.bytes;
        // Each case gets a process of its own, so its peak memory is not hidden by what earlier
        // cases used; the verdicts come back as one string.
        const ChildRun run = inChild([&bytes] {
            const CatImageDecoder decoder;
            const auto info = decoder.info(bytes);
            const bool decodes = decoder.decodes(bytes);
            const auto image = CatImageDecoder::thumbnail(bytes, 64);
            // The size is right in every case, because IHDR stands before the side chunk.
            return std::string(info == CatFrameInfo{8, 8} ? "8x8" : "?") + (decodes ? " decodes" : " refused") +
                   (image ? " image" : " none");
        });
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.answer, c.decodes ? "8x8 decodes image" : "8x8 refused none");
        // Far below the roughly 2 GB claimed, so an allocation that trusts the length field and
        // fills the memory cannot pass.
        EXPECT_LT(run.peakGrowthMiB, 40);
        EXPECT_LT(run.elapsedMs, 1000);
    }
}

TEST(CatImageDecoder, APngIsMeasuredFromItsIhdrAlone) {
    const QByteArray png = pngBytes(33, 44);
    // Flips a single bit, used at 29, where the CRC of IHDR starts.
    const auto flipped = [&png](qsizetype at) {
        QByteArray bytes = png;
        bytes[at] = char(bytes[at] ^ 0x01);
        return bytes;
    };
    QByteArray notFirst = png;
    // The first chunk's type is at 12, after the 8-byte signature and the 4-byte length.
    notFirst.replace(12, 4, "IHDx");
    // The signature and the whole IHDR chunk take 8 + 12 + 13 = 33 bytes: 33 are enough to measure
    // by, 32 are not. The largest side PNG allows is 0x7fffffff, one less than the width in the
    // last case.
    const struct {
        const char* rule;
        QByteArray bytes;
        std::optional<CatFrameInfo> expected;
    } cases[] = {
        {"the header, and garbage past it", png.left(33) + QByteArray(1000, '\xff'), CatFrameInfo{33, 44}},
        {"30000 by 30000, whatever follows", pngClaimingSize(30000, 30000), CatFrameInfo{30000, 30000}},
        {"cut inside the header", png.left(32), std::nullopt},
        {"the header's CRC wrong", flipped(29), std::nullopt},
        {"a first chunk other than IHDR", notFirst, std::nullopt},
        {"a width of 0", pngClaimingSize(0, 44), std::nullopt},
        {"a side over 2^31 - 1", pngClaimingSize(0x80000000u, 44), std::nullopt},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CatImageDecoder().info(c.bytes), c.expected);
        // The same path is rewritten for each case, so the file and the bytes are held to the same
        // answer.
        writeFile(dir.filePath("frame.png"), c.bytes);
        EXPECT_EQ(CatImageDecoder::infoAt(dir.filePath("frame.png")), c.expected);
    }
    // Other formats are still measured.
    QByteArray bmp;
    // The buffer writes into the array it was given, so the BMP's bytes are there once the image
    // is saved.
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImage(12, 7, QImage::Format_RGB32).save(&buffer, "BMP"));
    EXPECT_EQ(CatImageDecoder().info(bmp), (CatFrameInfo{12, 7}));
}

}  // namespace
