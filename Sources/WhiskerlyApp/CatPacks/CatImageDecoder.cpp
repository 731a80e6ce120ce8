#include "CatPacks/CatImageDecoder.h"

#include "CatPacks/CatManifestValidator.h"

#include <QBuffer>
#include <QImageReader>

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
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return false;
    QImageReader reader(&buffer);
    bound(reader);
    if (!withinCap(reader.size())) return false;
    QImage image;
    return reader.read(&image) && !image.isNull();
}

std::optional<QImage> CatImageDecoder::thumbnail(const std::optional<QByteArray>& bytes, int maxPixelSize) {
    if (!bytes || bytes->isEmpty()) return std::nullopt;
    QBuffer buffer;
    buffer.setData(*bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer);
    bound(reader);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!withinCap(size)) return std::nullopt;
    QImage image;
    if (!reader.read(&image) || image.isNull()) return std::nullopt;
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
