/*
 * Draws a blurred oval in proportion to the picture's size. The oval is rendered in device pixels,
 * its alpha is blurred as floats, and the finished image is cached by size and pixel ratio;
 * painting then centres that padded image on the unblurred ellipse. The cache is shared by all
 * callers without a lock, so calls belong on one thread.
 */
#include "Theme/CatGroundShadow.h"

#include <QCache>
#include <QPainter>
#include <cmath>
#include <vector>

namespace whiskerly::CatGroundShadow {

namespace {

// One box-blur pass over the alpha of a black image, along rows or columns.
void shadowBoxPass(std::vector<float>& alpha, int width, int height, int radius, bool alongRows) {
    // A radius of 0 leaves the alpha as it is, which happens for very small shadows.
    if (radius <= 0) return;
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    std::vector<float> line(length);
    const float span = float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& { return alongRows ? alpha[l * width + i] : alpha[i * width + l]; };
        // The results overwrite the source, so the window reads from a copy of the line.
        for (int i = 0; i < length; ++i) line[i] = at(i);
        float sum = 0;
        // Pixels beyond the ends count as 0 but the divisor stays the full span, so the blur fades
        // out at the borders. With radius 1, the values 0, 9, 0 become 3, 3, 3.
        for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? line[i] : 0.f;
        for (int i = 0; i < length; ++i) {
            at(i) = sum / span;
            const int out = i - radius;
            const int in = i + radius + 1;
            if (out >= 0) sum -= line[out];
            if (in < length) sum += line[in];
        }
    }
}

}  // namespace

Geometry geometry(double size) { return {0.62 * size, 0.13 * size, 0.04 * size, 0.04 * size}; }

QRectF ellipseRect(const QRectF& frame, double size) {
    const Geometry g = geometry(size);
    // For size 100 and a frame ending at 100, the ellipse runs from 83 to 96, leaving the lift of
    // 4 below it.
    return QRectF(frame.center().x() - g.width / 2, frame.bottom() - g.lift - g.height, g.width, g.height);
}

QImage image(double size, double devicePixelRatio) {
    // Holds up to 16 images; inserting beyond that drops the least recently used.
    static QCache<QString, QImage> made(16);
    const QString key = QStringLiteral("%1@%2").arg(size).arg(devicePixelRatio);
    if (QImage* cached = made.object(key)) return *cached;

    const Geometry g = geometry(size);
    const double ratio = devicePixelRatio;
    // Three box passes approach a Gaussian whose sigma is the blur radius.
    const double sigma = g.blur * ratio;
    // Picks the box radius whose three passes come near the wanted sigma. Size 100 at ratio 2 has
    // sigma 8, giving radius 8 and a pad of 26, enough for the 24 pixels the passes spread.
    const int box = int(std::lround(std::sqrt(4.0 * sigma * sigma + 1.0) / 2.0 - 0.5));
    const int pad = int(std::ceil(3 * sigma)) + 2;
    const int w = int(std::ceil(g.width * ratio)) + 2 * pad;
    const int h = int(std::ceil(g.height * ratio)) + 2 * pad;
    QImage ellipse(w, h, QImage::Format_ARGB32_Premultiplied);
    ellipse.fill(Qt::transparent);
    {
        QPainter painter(&ellipse);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 255));
        painter.drawEllipse(QRectF((w - g.width * ratio) / 2, (h - g.height * ratio) / 2, g.width * ratio,
                                   g.height * ratio));
    }
    std::vector<float> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(ellipse.constScanLine(y));
        // Full alpha becomes 96.9. Keeping fractions through all six passes leaves a single
        // rounding at the end.
        for (int x = 0; x < w; ++x) alpha[size_t(y) * w + x] = float(qAlpha(row[x])) * 0.38f;
    }
    for (int pass = 0; pass < 3; ++pass) {
        shadowBoxPass(alpha, w, h, box, true);
        shadowBoxPass(alpha, w, h, box, false);
    }
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        // With all colour channels at 0 the value is the same premultiplied or not, so it fits the
        // image format directly.
        for (int x = 0; x < w; ++x) row[x] = qRgba(0, 0, 0, qBound(0, int(std::lround(alpha[size_t(y) * w + x])), 255));
    }
    result.setDevicePixelRatio(ratio);
    // The cache owns this copy and may delete it later; the returned image shares the pixels and
    // stays valid.
    made.insert(key, new QImage(result));
    return result;
}

void paint(QPainter& painter, const QRectF& frame, double size, bool visible) {
    if (!visible || size <= 0) return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage shadow = image(size, ratio);
    const QPointF centre = ellipseRect(frame, size).center();
    // Back from device pixels to logical units, padding included, so the blur is not squeezed into
    // the ellipse's rectangle.
    const QSizeF logical(shadow.width() / ratio, shadow.height() / ratio);
    painter.drawImage(QRectF(centre - QPointF(logical.width() / 2, logical.height() / 2), logical), shadow);
}

}  // namespace whiskerly::CatGroundShadow
