#include "CatPacks/CatImageDecoder.h"

#include "CatPacks/CatManifestValidator.h"

#include <QBuffer>
#include <QImageReader>
#include <bit>
#include <cstring>
#include <png.h>
#include <vector>

namespace whiskerly {

namespace {

constexpr qint64 kMaxSide = CatManifestValidator::maxCanvasPixels;

void bound(QImageReader& reader) {
    reader.setAllocationLimit(CatImageDecoder::allocationLimitMegabytes());
    reader.setDecideFormatFromContent(true);
}

bool withinCap(const QSize& size) {
    return size.isValid() && size.width() >= 1 && size.height() >= 1 && size.width() <= kMaxSide &&
           size.height() <= kMaxSide;
}

std::optional<CatFrameInfo> infoOf(QImageReader& reader) {
    const QSize size = reader.size();
    if (!size.isValid() || size.width() < 1 || size.height() < 1) return std::nullopt;
    return CatFrameInfo{size.width(), size.height()};
}

// In place, on the calling thread: Qt's own conversion hands an image of a frame's size to its
// thread pool, waking its threads for well under a millisecond of work.
QImage premultiplied(QImage image) {
    if (image.format() != QImage::Format_ARGB32) return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Opaque and clear pixels, most of a frame, are left alone or zeroed without the multiply.
    const int width = image.width();
    const int height = image.height();
    const qsizetype stride = image.bytesPerLine();
    uchar* bits = image.bits();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        for (int x = 0; x < width; ++x) {
            const uint alpha = qAlpha(line[x]);
            if (alpha == 255) continue;
            line[x] = alpha == 0 ? 0 : qPremultiply(line[x]);
        }
    }
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

// Each pixel the average of a 2 by 2 block, of a premultiplied image with even sides. Qt's
// smooth scaler hands a source this large to its thread pool; a halved one it scales itself.
QImage halved(const QImage& image) {
    QImage out(image.width() / 2, image.height() / 2, QImage::Format_ARGB32_Premultiplied);
    const auto channel = [](QRgb a, QRgb b, QRgb c, QRgb d, int shift) {
        return ((((a >> shift) & 0xff) + ((b >> shift) & 0xff) + ((c >> shift) & 0xff) + ((d >> shift) & 0xff) + 2) / 4)
               << shift;
    };
    // QImage's size getters are calls into Qt, not to be made for every pixel.
    const int width = out.width(), height = out.height();
    for (int y = 0; y < height; ++y) {
        const auto* upper = reinterpret_cast<const QRgb*>(image.constScanLine(2 * y));
        const auto* lower = reinterpret_cast<const QRgb*>(image.constScanLine(2 * y + 1));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb a = upper[2 * x], b = upper[2 * x + 1], c = lower[2 * x], d = lower[2 * x + 1];
            // Most of a frame is clear, and the inside of its shapes flat.
            if (a == b && a == c && a == d) {
                line[x] = a;
                continue;
            }
            line[x] = channel(a, b, c, d, 24) | channel(a, b, c, d, 16) | channel(a, b, c, d, 8) | channel(a, b, c, d, 0);
        }
    }
    return out;
}

// PNG frames are read through libpng itself, which, unlike Qt's reader, can be told to skip
// zlib's adler32 sum: each chunk's CRC-32, still checked, covers the same compressed bytes.
// libpng leaves a failing call by longjmp to the last setjmp, so the functions that set one
// hold nothing with a destructor.
enum class PngRead { done, failed, leftToQt };

struct PngSource {
    const char* data;
    size_t size;
    size_t at;
};

void readPngBytes(png_structp png, png_bytep out, size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "truncated");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

// A broken frame is an answer, not news: nothing is printed.
[[noreturn]] void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarned(png_structp, png_const_charp) {}

bool readPngHeader(png_structp png, png_infop info, PngSource* source, png_uint_32* width, png_uint_32* height,
                   int* depth) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, source, readPngBytes);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    *depth = png_get_bit_depth(png, info);
    return true;
}

// Rows of Format_ARGB32 words from any colour type of up to 8 bits, with no gamma or colour
// conversion, as Qt's reader makes none.
PngRead readPngRows(png_structp png, png_infop info, png_bytepp rows, png_uint_32 width) {
    if (setjmp(png_jmpbuf(png))) return PngRead::failed;
    png_set_expand(png);  // palettes, gray of under 8 bits and tRNS colours to 8-bit channels and alpha
    png_set_gray_to_rgb(png);
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) return PngRead::leftToQt;
    png_read_image(png, rows);
    // To the end, as Qt's reader goes: a broken chunk after the pixels fails the frame as well.
    png_read_end(png, nullptr);
    return PngRead::done;
}

PngRead readPng(const QByteArray& bytes, QImage& image) {
    constexpr size_t signature = 8;
    if (size_t(bytes.size()) < signature ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.constData()), 0, signature) != 0)
        return PngRead::leftToQt;
    struct ReadStruct {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        ~ReadStruct() { png_destroy_read_struct(&png, &info, nullptr); }
    } read;
    if (!read.info) return PngRead::leftToQt;
    PngSource source{bytes.constData(), size_t(bytes.size()), 0};
    png_uint_32 width = 0, height = 0;
    int depth = 0;
    if (!readPngHeader(read.png, read.info, &source, &width, &height, &depth)) return PngRead::failed;
    // libpng keeps both sides under 2^31.
    if (!withinCap(QSize(int(width), int(height)))) return PngRead::failed;
    // Qt premultiplies 16-bit channels before it narrows them, which rounds otherwise than
    // narrowing first; such frames, rare in looks, are left to it.
    if (depth > 8) return PngRead::leftToQt;
    // Within the cap, four bytes a pixel stay within the reader's allocation limit.
    QImage frame(int(width), int(height), QImage::Format_ARGB32);
    if (frame.isNull()) return PngRead::failed;
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = frame.scanLine(int(y));
    const PngRead outcome = readPngRows(read.png, read.info, rows.data(), width);
    if (outcome == PngRead::done) image = std::move(frame);
    return outcome;
}

bool readWithQt(const QByteArray& bytes, QImage& image) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return false;
    QImageReader reader(&buffer);
    bound(reader);
    reader.setAutoTransform(true);
    if (!withinCap(reader.size())) return false;
    return reader.read(&image) && !image.isNull();
}

// A frame's pixels, read the way they are shown; checking a frame reads it the same way.
bool readFrame(const QByteArray& bytes, QImage& image) {
    switch (readPng(bytes, image)) {
    case PngRead::done: return true;
    case PngRead::failed: return false;
    case PngRead::leftToQt: return readWithQt(bytes, image);
    }
    return false;
}

}  // namespace

int CatImageDecoder::allocationLimitMegabytes() {
    constexpr qint64 bytes = kMaxSide * kMaxSide * 4;
    return int((bytes + (1 << 20) - 1) >> 20);
}

std::optional<CatFrameInfo> CatImageDecoder::infoAt(const QString& path) {
    QImageReader reader(path);
    bound(reader);
    return infoOf(reader);
}

std::optional<CatFrameInfo> CatImageDecoder::info(const QByteArray& bytes) const {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer);
    bound(reader);
    return infoOf(reader);
}

bool CatImageDecoder::decodes(const QByteArray& bytes) const {
    QImage image;
    return readFrame(bytes, image);
}

std::optional<QImage> CatImageDecoder::thumbnail(const std::optional<QByteArray>& bytes, int maxPixelSize) {
    if (!bytes || bytes->isEmpty()) return std::nullopt;
    QImage image;
    if (!readFrame(*bytes, image)) return std::nullopt;
    image = premultiplied(std::move(image));
    const int limit = std::max(maxPixelSize, 1);
    if (image.width() > limit || image.height() > limit) {
        // Scaled once read, not by the reader: Qt's PNG reader scales row by row about three
        // times slower, and averages the colours without their alpha, which fringes the edges.
        const QSize scaled = image.size().scaled(limit, limit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        while (image.width() % 2 == 0 && image.height() % 2 == 0 && image.width() / 2 >= scaled.width() &&
               image.height() / 2 >= scaled.height())
            image = halved(image);
        if (image.size() != scaled) image = image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

}  // namespace whiskerly
