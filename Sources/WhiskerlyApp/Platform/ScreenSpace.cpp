#include "Platform/ScreenSpace.h"

namespace whiskerly::ScreenSpace {

namespace {
double screenSpaceBaseline(const QRectF& primary) { return primary.y() + primary.height(); }
}  // namespace

Point toPoints(QPointF qt, const QRectF& primary) { return {qt.x(), screenSpaceBaseline(primary) - qt.y()}; }

QPointF fromPoints(Point point, const QRectF& primary) {
    return {point.x, screenSpaceBaseline(primary) - point.y};
}

// The top edge of a Qt rectangle is the maximum y of its flipped form.
Rect toPoints(const QRectF& qt, const QRectF& primary) {
    return Rect(qt.x(), screenSpaceBaseline(primary) - (qt.y() + qt.height()), qt.width(), qt.height());
}

QRectF fromPoints(const Rect& rect, const QRectF& primary) {
    return QRectF(rect.minX(), screenSpaceBaseline(primary) - rect.maxY(), rect.width(), rect.height());
}

}  // namespace whiskerly::ScreenSpace
