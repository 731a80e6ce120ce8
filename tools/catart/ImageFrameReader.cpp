/*
 * Reads the pixel size of encoded picture bytes and tells whether they decode; the size check asks
 * the reader without calling for the picture itself.
 */
#include "ImageFrameReader.h"

#include <QBuffer>
#include <QImageReader>

namespace whiskerly {

std::optional<CatFrameInfo> ImageFrameReader::info(const QByteArray& bytes) const {
    // QBuffer takes a pointer to a non-const array, so it gets a local copy.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid()) return std::nullopt;
    return CatFrameInfo{size.width(), size.height()};
}

bool ImageFrameReader::decodes(const QByteArray& bytes) const {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return !reader.read().isNull();
}

}  // namespace whiskerly
