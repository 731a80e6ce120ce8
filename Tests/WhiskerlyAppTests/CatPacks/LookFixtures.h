#pragma once

#include "CatPacks/CatManifest.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QtEndian>
#include <array>

namespace whiskerly::testing {

// The image as a PNG file's bytes; empty when it cannot be written.
inline QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return bytes;
}

inline QByteArray pngBytes(int width, int height, QColor color = QColor(230, 140, 60)) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(0, 0, width, height));
    painter.end();
    return pngBytes(image);
}

inline quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG whose header is rewritten to claim another size (with a correct checksum), as a
// hostile file would.
inline QByteArray pngClaimingSize(quint32 width, quint32 height) {
    QByteArray png = pngBytes(8, 8);
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    const quint32 crc = crc32(png.mid(12, 4 + 13));
    qToBigEndian(crc, png.data() + 29);
    return png;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

inline CatManifest simpleManifest(const QString& id, const QString& displayName, int canvas = 64) {
    CatManifest m;
    m.id = id;
    m.displayName = displayName;
    m.canvasPixels = {canvas, canvas};
    m.footAnchorNormalized = {0.5, 0.1};
    m.anchorOrigin = QStringLiteral("bottomLeft");
    m.supportsMirroring = true;
    m.clips[QStringLiteral("idle")] = {{"idle_000", "idle_001"}, 12, true, false};
    m.clips[QStringLiteral("walk")] = {{"walk_000", "walk_001", "walk_002"}, 24, true, false};
    m.fallbackClip = QStringLiteral("idle");
    return m;
}

// A look folder with its manifest and one PNG per distinct frame at the canvas size.
inline QString writeLook(const QString& root, const QString& folderName, const CatManifest& manifest) {
    const QString folder = QDir(root).filePath(folderName);
    writeFile(QDir(folder).filePath("cat.json"), manifest.encoded());
    const QByteArray frame = pngBytes(manifest.canvasPixels.width, manifest.canvasPixels.height);
    for (const auto& [name, clip] : manifest.clips)
        for (const auto& f : clip.frames) writeFile(QDir(folder).filePath(f + ".png"), frame);
    return folder;
}

}  // namespace whiskerly::testing
