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
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] = qPremultiply(line[x]);
    }
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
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
        image = image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

}  // namespace whiskerly
