#pragma once

#include "CatPacks/CatFrameReader.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace whiskerly {

// Measuring and decoding look pictures: PNG sizes from their IHDR, PNG pixels by libpng
// directly (the common RGB and RGBA layout inflated by libdeflate past it), other formats with
// QImageReader. Every decode is bounded: pictures larger than a look's canvas may be are refused
// before their pixels are read, side chunks are skipped unread, and the reader carries an
// allocation limit that fits one such picture. Safe from any thread.
class CatImageDecoder final : public CatFrameReader {
public:
    // Megabytes QImageReader may allocate for one picture: one 4-byte canvas at the cap.
    static int allocationLimitMegabytes();

    // Header size of a file; no pixels are decoded, and of a PNG nothing past its IHDR is read.
    static std::optional<CatFrameInfo> infoAt(const QString& path);
    // Decoded with its orientation applied, premultiplied, its longest side at most
    // max(maxPixelSize, 1) and never enlarged; none without bytes or when they do not decode.
    static std::optional<QImage> thumbnail(const std::optional<QByteArray>& bytes, int maxPixelSize);

    std::optional<CatFrameInfo> info(const QByteArray& bytes) const override;
    bool decodes(const QByteArray& bytes) const override;
};

}  // namespace whiskerly
