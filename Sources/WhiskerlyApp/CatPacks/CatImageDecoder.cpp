#include "CatPacks/CatImageDecoder.h"

#include "CatPacks/CatManifestValidator.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <memory>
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

constexpr size_t kPngSignature = 8;
// The signature and the IHDR chunk whole: length, type, 13 bytes of data, CRC.
constexpr size_t kPngHeaderBytes = kPngSignature + 4 + 4 + 13 + 4;

bool hasPngSignature(const char* bytes, size_t size) {
    return size >= kPngSignature && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes), 0, kPngSignature) == 0;
}

// A PNG's size read from its IHDR, as libpng checks it: the first chunk, 13 bytes long, its
// CRC intact, both sides from 1 to 2^31 - 1. Nothing past it is looked at, so no other chunk
// can make the measuring allocate or wait.
std::optional<CatFrameInfo> pngHeaderInfo(const char* bytes, size_t size) {
    if (size < kPngHeaderBytes) return std::nullopt;
    const auto* chunk = reinterpret_cast<const uchar*>(bytes) + kPngSignature;
    if (qFromBigEndian<quint32>(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return std::nullopt;
    if (libdeflate_crc32(0, chunk + 4, 4 + 13) != qFromBigEndian<quint32>(chunk + 8 + 13)) return std::nullopt;
    const quint32 width = qFromBigEndian<quint32>(chunk + 8), height = qFromBigEndian<quint32>(chunk + 12);
    if (width < 1 || height < 1 || width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX) return std::nullopt;
    return CatFrameInfo{int(width), int(height)};
}

// Opaque and clear pixels, most of a frame, are left alone or zeroed without the multiply.
QRgb premultipliedPixel(QRgb argb) {
    const uint alpha = qAlpha(argb);
    return alpha == 255 ? argb : alpha == 0 ? 0 : qPremultiply(argb);
}

// In place, on the calling thread: Qt's own conversion hands an image of a frame's size to its
// thread pool, waking its threads for well under a millisecond of work.
QImage premultiplied(QImage image) {
    if (image.format() == QImage::Format_ARGB32_Premultiplied) return image;  // as the common PNG layout is read
    if (image.format() != QImage::Format_ARGB32) return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    const qsizetype stride = image.bytesPerLine();
    uchar* bits = image.bits();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        for (int x = 0; x < width; ++x) line[x] = premultipliedPixel(line[x]);
    }
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

// The average of a 2 by 2 block of premultiplied pixels, two channels at a time, each in a
// 16-bit lane: four bytes and the rounding add up to at most 1022, so no lane spills over.
QRgb blockAverage(QRgb a, QRgb b, QRgb c, QRgb d) {
    constexpr quint32 lanes = 0x00ff00ffu, rounding = 0x00020002u;
    const quint32 even = (a & lanes) + (b & lanes) + (c & lanes) + (d & lanes) + rounding;
    const quint32 odd = (a >> 8 & lanes) + (b >> 8 & lanes) + (c >> 8 & lanes) + (d >> 8 & lanes) + rounding;
    return QRgb((even >> 2 & lanes) | (odd >> 2 & lanes) << 8);
}

// One row of a halved image from two rows of twice its width.
void halveRows(const QRgb* upper, const QRgb* lower, QRgb* line, int width) {
    for (int x = 0; x < width; ++x) {
        const QRgb a = upper[2 * x], b = upper[2 * x + 1], c = lower[2 * x], d = lower[2 * x + 1];
        // Most of a frame is clear, and the inside of its shapes flat.
        line[x] = a == b && a == c && a == d ? a : blockAverage(a, b, c, d);
    }
}

// Each pixel the average of a 2 by 2 block, of a premultiplied image with even sides. Qt's
// smooth scaler hands a source this large to its thread pool; a halved one it scales itself.
QImage halved(const QImage& image) {
    QImage out(image.width() / 2, image.height() / 2, QImage::Format_ARGB32_Premultiplied);
    // QImage's size getters are calls into Qt, not to be made for every pixel.
    const int width = out.width(), height = out.height();
    for (int y = 0; y < height; ++y)
        halveRows(reinterpret_cast<const QRgb*>(image.constScanLine(2 * y)),
                  reinterpret_cast<const QRgb*>(image.constScanLine(2 * y + 1)), reinterpret_cast<QRgb*>(out.scanLine(y)),
                  width);
    return out;
}

// The size a frame is shown at within `limit` pixels a side.
QSize scaledWithin(QSize size, int limit) {
    return size.scaled(limit, limit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Whether a frame of `size`, shown at `scaled`, is halved first: both sides even and the halves
// no smaller than it.
bool halvesTo(QSize size, QSize scaled) {
    return size.width() % 2 == 0 && size.height() % 2 == 0 && size.width() / 2 >= scaled.width() &&
           size.height() / 2 >= scaled.height();
}

// Whether a frame of `size` is larger than `limit` a side, so scaled to fit it.
bool exceeds(QSize size, int limit) { return size.width() > limit || size.height() > limit; }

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

// A side chunk may claim up to 2 GiB, which libpng would allocate and zero before finding the
// file shorter. None is of use here (no gamma, colour profile or text is applied), so all are
// read past without being kept, and whatever libpng still keeps may not need more than this.
constexpr png_alloc_size_t kPngChunkBytes = 4 << 20;

bool readPngHeader(png_structp png, png_infop info, PngSource* source, png_uint_32* width, png_uint_32* height,
                   int* depth) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, source, readPngBytes);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_user_limits(png, png_uint_32(kMaxSide), png_uint_32(kMaxSide));
    png_set_chunk_malloc_max(png, kPngChunkBytes);
    // Every ancillary chunk but tRNS, known to libpng or not, is passed over.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    *depth = png_get_bit_depth(png, info);
    return true;
}

// Rows of Format_ARGB32 words from any colour type of up to 8 bits, or of Format_RGBA64 from
// 16-bit ones, with no gamma or colour conversion, as Qt's reader makes none.
PngRead readPngRows(png_structp png, png_infop info, png_bytepp rows, png_uint_32 width, bool wide) {
    if (setjmp(png_jmpbuf(png))) return PngRead::failed;
    png_set_expand(png);  // palettes, gray of under 8 bits and tRNS colours to 8-bit channels and alpha
    png_set_gray_to_rgb(png);
    if (wide) {
        // Red, green, blue, alpha, each a native 16-bit word.
        if constexpr (std::endian::native == std::endian::little) png_set_swap(png);
        png_set_filler(png, 0xffff, PNG_FILLER_AFTER);
    } else if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * (wide ? 8 : 4)) return PngRead::failed;
    png_read_image(png, rows);
    // To the end, as Qt's reader goes: a broken chunk after the pixels fails the frame as well.
    png_read_end(png, nullptr);
    return PngRead::done;
}

// The layout looks are drawn in, 8-bit RGBA or RGB without interlacing, is read past libpng:
// zlib's inflate took the largest part of a frame's time, and libdeflate's is several times
// faster. The chunks are walked here, each CRC-32 checked as libpng checks it (a critical chunk
// failing it fails the frame, an ancillary one is dropped), and the rows unfiltered and
// premultiplied in one pass. A file holding anything this walk does not read as libpng would
// (another layout, a transparent colour, a palette, an unknown critical chunk, a malformed
// chunk) is left to libpng.
enum class RgbRead { done, failed, leftToLibpng };

// Scratch memory a decoding thread keeps between frames, sparing it the page faults of fresh
// buffers; a frame needing more than a few of a look's usual ones gives it back.
constexpr size_t kKeptScratchBytes = 4 << 20;

struct RgbPng {
    int width = 0, height = 0, channels = 0;
};

quint32 bigEndianAt(const uchar* at) { return qFromBigEndian<quint32>(at); }

libdeflate_decompressor* decompressor() {
    // A decompressor serves one thread at a time.
    thread_local const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> held(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    return held.get();
}

// The layout, and the IDAT chunks' data run together into one zlib stream.
RgbRead walkRgbPng(const QByteArray& bytes, RgbPng& png, std::vector<uchar>& stream) {
    const auto* file = reinterpret_cast<const uchar*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    enum { beforeIdat, inIdat, pastIdat } idat = beforeIdat;
    stream.clear();
    for (size_t at = kPngSignature;;) {
        if (size - at < 12) return RgbRead::failed;  // cut short of IEND
        const quint32 length = bigEndianAt(file + at);
        const uchar* type = file + at + 4;
        // A type of other than four letters libpng refuses, and a chunk over its limit it may.
        const auto letter = [](uchar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
        if (!std::all_of(type, type + 4, letter) || length > PNG_USER_CHUNK_MALLOC_MAX) return RgbRead::leftToLibpng;
        if (size - at - 12 < length) return RgbRead::failed;
        const uchar* data = type + 4;
        const bool intact = libdeflate_crc32(0, type, 4 + size_t(length)) == bigEndianAt(data + length);
        const bool critical = (type[0] & 0x20) == 0;
        const auto is = [type](const char* name) { return std::memcmp(type, name, 4) == 0; };
        at += 12 + size_t(length);
        if (!intact && critical) return RgbRead::failed;
        if (png.channels == 0) {
            if (!is("IHDR") || length != 13) return RgbRead::leftToLibpng;
            const quint32 width = bigEndianAt(data), height = bigEndianAt(data + 4);
            const uchar depth = data[8], colour = data[9];
            // Compression, filter method and interlacing all 0.
            if (depth != 8 || (colour != PNG_COLOR_TYPE_RGBA && colour != PNG_COLOR_TYPE_RGB) || data[10] != 0 ||
                data[11] != 0 || data[12] != 0)
                return RgbRead::leftToLibpng;
            if (width > kMaxSide || height > kMaxSide || !withinCap(QSize(int(width), int(height))))
                return RgbRead::failed;
            png = {int(width), int(height), colour == PNG_COLOR_TYPE_RGBA ? 4 : 3};
            continue;
        }
        if (is("IDAT")) {
            // Strict where libpng is lenient: pixel data after a side chunk is refused, not warned of.
            if (idat == pastIdat) return RgbRead::failed;
            stream.insert(stream.end(), data, data + length);
            idat = inIdat;
            continue;
        }
        if (idat == inIdat) idat = pastIdat;
        if (!intact) continue;
        // An end before any pixels, or one holding data, is libpng's to judge.
        if (is("IEND")) return idat == beforeIdat || length != 0 ? RgbRead::leftToLibpng : RgbRead::done;
        if (png.channels == 3 && is("tRNS")) return RgbRead::leftToLibpng;
        // A second header, a suggested palette, or one libpng refuses.
        if (critical) return RgbRead::leftToLibpng;
        // Any other side chunk leaves the pixels as read here alone: no gamma or colour is applied.
    }
}

QRgb argbOf(quint32 rgba) { return (rgba & 0xff00ff00u) | (rgba >> 16 & 0xffu) | (rgba & 0xffu) << 16; }

// A row of RGBA samples as premultiplied words, eight pixels at a time where all are clear or all
// opaque, as most of a frame is.
void premultiplyRow(const uchar* pixel, QRgb* line, int width) {
    constexpr quint64 alphas = 0xff000000ff000000u;
    // Each pixel read as R, G, B, A from the low byte up.
    const auto premultiplied = [](const uchar* at) {
        return premultipliedPixel(argbOf(qFromLittleEndian<quint32>(at)));
    };
    int x = 0;
    for (; x + 8 <= width; x += 8, pixel += 32) {
        quint64 any = 0, all = ~quint64(0);
        for (int i = 0; i < 32; i += 8) {
            const quint64 two = qFromLittleEndian<quint64>(pixel + i);
            any |= two;
            all &= two;
        }
        if ((any & alphas) == 0)
            std::fill_n(line + x, 8, QRgb(0));
        else if ((all & alphas) == alphas)
            for (int i = 0; i < 8; ++i) line[x + i] = argbOf(qFromLittleEndian<quint32>(pixel + 4 * i));
        else
            for (int i = 0; i < 8; ++i) line[x + i] = premultiplied(pixel + 4 * i);
    }
    for (; x < width; ++x, pixel += 4) line[x] = premultiplied(pixel);
}

// PNG's five row filters undone in place, each row then written as premultiplied words; when
// halving, two such rows at a time become one row of the half-sized frame, so the whole-sized
// one is never written.
template <size_t channels>
bool unfilterRows(uchar* rows, int width, int height, QImage& frame, bool halve) {
    const size_t rowBytes = size_t(width) * channels;
    const std::vector<uchar> zeros(rowBytes);
    const uchar* above = zeros.data();
    uchar* bits = frame.bits();
    const qsizetype stride = frame.bytesPerLine();
    std::vector<QRgb> pair(halve ? 2 * size_t(width) : 0);
    for (int y = 0; y < height; ++y) {
        uchar* row = rows + size_t(y) * (1 + rowBytes) + 1;
        switch (row[-1]) {
        case PNG_FILTER_VALUE_NONE: break;
        case PNG_FILTER_VALUE_SUB:
            for (size_t i = channels; i < rowBytes; ++i) row[i] = uchar(row[i] + row[i - channels]);
            break;
        case PNG_FILTER_VALUE_UP:
            for (size_t i = 0; i < rowBytes; ++i) row[i] = uchar(row[i] + above[i]);
            break;
        case PNG_FILTER_VALUE_AVG:
            for (size_t i = 0; i < channels; ++i) row[i] = uchar(row[i] + above[i] / 2);
            for (size_t i = channels; i < rowBytes; ++i)
                row[i] = uchar(row[i] + (row[i - channels] + above[i]) / 2);
            break;
        case PNG_FILTER_VALUE_PAETH:
            for (size_t i = 0; i < channels; ++i) row[i] = uchar(row[i] + above[i]);
            for (size_t i = channels; i < rowBytes; ++i) {
                const int a = row[i - channels], b = above[i], c = above[i - channels];
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                row[i] = uchar(row[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
            }
            break;
        default: return false;
        }
        QRgb* line = halve ? pair.data() + size_t(y % 2) * size_t(width) : reinterpret_cast<QRgb*>(bits + y * stride);
        if constexpr (channels == 4) {
            premultiplyRow(row, line, width);
        } else {
            const uchar* pixel = row;
            for (int x = 0; x < width; ++x, pixel += 3)
                line[x] = 0xff000000u | uint(pixel[0]) << 16 | uint(pixel[1]) << 8 | pixel[2];
        }
        if (halve && y % 2 == 1)
            halveRows(pair.data(), pair.data() + width, reinterpret_cast<QRgb*>(bits + (y / 2) * stride), width / 2);
        above = row;
    }
    return true;
}

// With `showLimit` above 0, a frame that the thumbnail for that limit would halve first is
// read halved, and `halvedOnce` says so.
RgbRead decodeRgbPng(const QByteArray& bytes, int showLimit, QImage& image, bool& halvedOnce, std::vector<uchar>& stream,
                     std::vector<uchar>& rows) {
    RgbPng png;
    if (const RgbRead walked = walkRgbPng(bytes, png, stream); walked != RgbRead::done) return walked;
    // What zlib asks of the header: deflate, a window of at most 32 KB, the check bits, no preset
    // dictionary. The adler32 at the stream's end goes unchecked, as libpng is told to.
    if (stream.size() < 2) return RgbRead::failed;
    const uint method = stream[0], flags = stream[1];
    if ((method & 0x0f) != 8 || method >> 4 > 7 || (method << 8 | flags) % 31 != 0 || (flags & 0x20) != 0)
        return RgbRead::failed;
    libdeflate_decompressor* inflater = decompressor();
    if (!inflater) return RgbRead::leftToLibpng;
    // Exactly the rows the header gives, each a filter byte and its samples; libpng would take
    // more with a warning.
    rows.resize(size_t(png.height) * (1 + size_t(png.width) * png.channels));
    if (libdeflate_deflate_decompress(inflater, stream.data() + 2, stream.size() - 2, rows.data(), rows.size(),
                                      nullptr) != LIBDEFLATE_SUCCESS)
        return RgbRead::failed;
    const QSize size(png.width, png.height);
    const bool halve = showLimit > 0 && exceeds(size, showLimit) && halvesTo(size, scaledWithin(size, showLimit));
    // Within the cap, four bytes a pixel stay within the reader's allocation limit.
    QImage frame(halve ? size / 2 : size, QImage::Format_ARGB32_Premultiplied);
    if (frame.isNull()) return RgbRead::failed;
    if (!(png.channels == 4 ? unfilterRows<4>(rows.data(), png.width, png.height, frame, halve)
                            : unfilterRows<3>(rows.data(), png.width, png.height, frame, halve)))
        return RgbRead::failed;
    image = std::move(frame);
    halvedOnce = halve;
    return RgbRead::done;
}

RgbRead readRgbPng(const QByteArray& bytes, int showLimit, QImage& image, bool& halvedOnce) {
    thread_local std::vector<uchar> stream, rows;
    const RgbRead outcome = decodeRgbPng(bytes, showLimit, image, halvedOnce, stream, rows);
    if (stream.capacity() + rows.capacity() > kKeptScratchBytes) {
        stream = {};
        rows = {};
    }
    return outcome;
}

// Every PNG is read here, never by Qt's reader, whose libpng takes every side chunk at its word.
PngRead readPng(const QByteArray& bytes, int showLimit, QImage& image, bool& halvedOnce) {
    if (!hasPngSignature(bytes.constData(), size_t(bytes.size()))) return PngRead::leftToQt;
    switch (readRgbPng(bytes, showLimit, image, halvedOnce)) {
    case RgbRead::done: return PngRead::done;
    case RgbRead::failed: return PngRead::failed;
    case RgbRead::leftToLibpng: break;
    }
    struct ReadStruct {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        ~ReadStruct() { png_destroy_read_struct(&png, &info, nullptr); }
    } read;
    if (!read.info) return PngRead::failed;
    PngSource source{bytes.constData(), size_t(bytes.size()), 0};
    png_uint_32 width = 0, height = 0;
    int depth = 0;
    if (!readPngHeader(read.png, read.info, &source, &width, &height, &depth)) return PngRead::failed;
    // The user limits keep both sides within the cap already.
    if (!withinCap(QSize(int(width), int(height)))) return PngRead::failed;
    // 16-bit channels are kept whole, so that the conversion premultiplies them before it
    // narrows them, as Qt's reader and its conversion would.
    const bool wide = depth > 8;
    QImage frame(int(width), int(height), wide ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    if (frame.isNull()) return PngRead::failed;
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = frame.scanLine(int(y));
    const PngRead outcome = readPngRows(read.png, read.info, rows.data(), width, wide);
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

// A frame's pixels, read the way they are shown; checking a frame reads it the same way. With
// `showLimit` above 0 the frame may come halved already (`halvedOnce`), as its thumbnail
// would halve it.
bool readFrame(const QByteArray& bytes, QImage& image, int showLimit = 0, bool* halvedOnce = nullptr) {
    bool halved = false;
    const PngRead read = readPng(bytes, showLimit, image, halved);
    if (halvedOnce) *halvedOnce = halved;
    switch (read) {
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    char head[kPngHeaderBytes];
    const qint64 read = file.read(head, qint64(sizeof head));
    if (read < 0) return std::nullopt;
    if (hasPngSignature(head, size_t(read))) return pngHeaderInfo(head, size_t(read));
    file.close();
    QImageReader reader(path);
    bound(reader);
    return infoOf(reader);
}

std::optional<CatFrameInfo> CatImageDecoder::info(const QByteArray& bytes) const {
    if (hasPngSignature(bytes.constData(), size_t(bytes.size()))) return pngHeaderInfo(bytes.constData(), size_t(bytes.size()));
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
    const int limit = std::max(maxPixelSize, 1);
    bool halvedOnce = false;
    if (!readFrame(*bytes, image, limit, &halvedOnce)) return std::nullopt;
    image = premultiplied(std::move(image));
    const QSize read = halvedOnce ? image.size() * 2 : image.size();
    if (exceeds(read, limit)) {
        // Scaled once read, not by the reader: Qt's PNG reader scales row by row about three
        // times slower, and averages the colours without their alpha, which fringes the edges.
        const QSize scaled = scaledWithin(read, limit);
        while (halvesTo(image.size(), scaled)) image = halved(image);
        if (image.size() != scaled) image = image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

}  // namespace whiskerly
