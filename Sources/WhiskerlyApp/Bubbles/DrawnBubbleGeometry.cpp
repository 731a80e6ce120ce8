/*
 * Turns the art's pixel rectangles into the bubble's layout in points. Everything is first placed
 * relative to the cloud's corner, then shifted so that the whole frame starts at (0, 0).
 */
#include "Bubbles/DrawnBubbleGeometry.h"

#include "Bubbles/BubbleLayout.h"
#include "Bubbles/ThoughtTrail.h"

namespace whiskerly {

DrawnBubbleGeometry DrawnBubbleGeometry::make(const BubbleTheme& spec, QSize canvas, const BubbleFit& fit,
                                              BubbleTrail trail) {
    const double p = fit.scale * BubbleLayout::pointsPerPixel;
    const auto scaled = [p](const BubbleRect& r) { return QRectF(r.x * p, r.y * p, r.width * p, r.height * p); };
    const QRectF cloud(0, 0, canvas.width() * p, canvas.height() * p);
    const QRectF tail = scaled(spec.tailRect);
    const QRectF button = scaled(spec.buttonRect);
    const QPointF tip(spec.tailTip.x * p, spec.tailTip.y * p);
    // Already in points from the fit, so it is not scaled again; a box of 140 in a cloud of 200
    // starts at x = 30.
    const QRectF text((cloud.width() - fit.textBox.width) / 2, fit.textBox.y, fit.textBox.width, fit.textBox.height);

    const QRectF frame = trail == BubbleTrail::aimed ? cloud : cloud.united(tail);
    const double height =
        trail == BubbleTrail::aimed ? cloud.height() + ThoughtTrail::tuck * tail.height() : frame.height();
    // A tail reaching 10 left of the cloud puts the frame's left at -10, and the shift moves
    // everything right by 10.
    const QPointF shift = -frame.topLeft();
    DrawnBubbleGeometry g;
    g.size = QSizeF(frame.width(), height);
    g.cloud = cloud.translated(shift);
    g.button = button.translated(shift);
    g.text = text.translated(shift);
    g.tip = tip + shift;
    g.trail = trail;
    g.tailSize = tail.size();
    // An aimed tail stands on the bottom edge at x = 0 until it is aimed. With a cloud 100 high, a
    // tail of 30 and a tuck of 0.8, the height is 124 and the tail starts at 94, 6 inside the
    // cloud.
    g.tail = trail == BubbleTrail::aimed ? QRectF(QPointF(0, height - tail.height()), tail.size()) : tail.translated(shift);
    g.tipInTail = QPointF((spec.tailTip.x - spec.tailRect.x) * p, (spec.tailTip.y - spec.tailRect.y) * p);
    return g;
}

}  // namespace whiskerly
