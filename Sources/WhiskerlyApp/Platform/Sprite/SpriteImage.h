#pragma once

#include <QImage>
#include <QRect>

namespace whiskerly {

// A sprite's picture. A trimmed one keeps only the part of its frame that holds any ink, and
// knows where that part sat in the whole frame, so it is drawn exactly where the whole frame
// would have put it: a cat fills about half of its square box, and the margins cost memory on
// every decoded frame and every composed copy, and pixels on every paint.
class SpriteImage : public QImage {
public:
    SpriteImage() = default;
    // The whole frame, untrimmed.
    SpriteImage(QImage whole);  // NOLINT(google-explicit-constructor): any picture is a whole frame

    // Cut to the smallest rectangle holding every pixel whose alpha is not zero; a frame with no
    // ink keeps one transparent pixel. Pictures without alpha are kept whole.
    static SpriteImage trimmed(const QImage& whole);

    // The whole frame's size in pixels.
    QSize wholeSize() const { return whole_; }
    // Where this picture sits in the whole frame, in its pixels (y down).
    QRect placement() const { return QRect(origin_, size()); }
    bool isTrimmed() const { return origin_ != QPoint() || size() != whole_; }

    // The part of `frame` (the whole frame's rectangle, y down) this picture covers.
    QRectF placedIn(const QRectF& frame) const;

private:
    SpriteImage(QImage part, QPoint origin, QSize whole);
    QPoint origin_;
    QSize whole_;
};

}  // namespace whiskerly
