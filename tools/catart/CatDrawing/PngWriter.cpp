/*
 * Saves an image through libpng's simplified write API and reports a failure both on stderr and in
 * the return value.
 */
#include "PngWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <png.h>

namespace whiskerly::PngWriter {

bool save(const QImage& image, const QString& path) {
    // PNG stores alpha unpremultiplied, so premultiplied input must be converted; this format also
    // has the byte order that PNG_FORMAT_RGBA describes.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(rgba.width());
    png.height = png_uint_32(rgba.height());
    png.format = PNG_FORMAT_RGBA;
    png.flags = PNG_IMAGE_FLAG_FAST;
    const QByteArray file = QFile::encodeName(path);
    if (png_image_write_to_file(&png, file.constData(), 0, rgba.constBits(), png_int_32(rgba.bytesPerLine()), nullptr))
        return true;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(path),
                 png.message);
    png_image_free(&png);
    return false;
}

}  // namespace whiskerly::PngWriter
