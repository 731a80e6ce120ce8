/*
 * Cuts a picture to its inked rectangle while recording its offset and the full size, from which
 * placedIn later scales that rectangle into any target frame.
 */
#include "Platform/Sprite/SpriteImage.h"

#include <algorithm>

namespace whiskerly {

SpriteImage::SpriteImage(QImage whole) : QImage(std::move(whole)) { whole_ = size(); }

SpriteImage::SpriteImage(QImage part, QPoint origin, QSize whole)
    : QImage(std::move(part)), origin_(origin), whole_(whole) {}

SpriteImage SpriteImage::trimmed(const QImage& whole) {
    if (whole.isNull() || !whole.hasAlphaChannel()) return SpriteImage(whole);
    // Rows are read as 32-bit QRgb below, so other formats are converted for the scan; the cut
    // itself comes from the original.
    const QImage argb = whole.format() == QImage::Format_ARGB32_Premultiplied || whole.format() == QImage::Format_ARGB32
                            ? whole
                            : whole.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Bounds start inside out, so the first inked row sets all four; bottom still at -1 means no
    // ink.
    int top = argb.height(), bottom = -1, left = argb.width(), right = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 0) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0) {
        QImage blank(1, 1, whole.format());
        blank.fill(Qt::transparent);
        return SpriteImage(std::move(blank), QPoint(), whole.size());
    }
    const QRect ink(QPoint(left, top), QPoint(right, bottom));
    if (ink == whole.rect()) return SpriteImage(whole);
    // copy() makes its own smaller buffer: the whole frame's is let go.
    return SpriteImage(whole.copy(ink), ink.topLeft(), whole.size());
}

QRectF SpriteImage::placedIn(const QRectF& frame) const {
    // A default-made picture counts as trimmed, its whole size being invalid, so the empty check
    // prevents dividing by it.
    if (!isTrimmed() || whole_.isEmpty()) return frame;
    // A 100x150 part at (50, 20) of a 200x200 whole, put in a 100x100 frame at the origin, lands
    // at (25, 10), sized 50x75.
    const double sx = frame.width() / whole_.width(), sy = frame.height() / whole_.height();
    return QRectF(frame.left() + origin_.x() * sx, frame.top() + origin_.y() * sy, width() * sx, height() * sy);
}

}  // namespace whiskerly
