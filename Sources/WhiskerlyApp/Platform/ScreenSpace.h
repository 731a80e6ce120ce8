#pragma once

#include "Platform/Geometry.h"

#include <QPointF>
#include <QRectF>

namespace whiskerly {

// The flip between Qt's global logical coordinates (origin at the top left of the virtual
// desktop, y downwards) and the desktop cat's points (origin at the bottom left of the primary
// screen, y upwards). `primary` is the primary screen's Qt geometry; x is the same in both.
namespace ScreenSpace {

Point toPoints(QPointF qt, const QRectF& primary);
QPointF fromPoints(Point point, const QRectF& primary);
Rect toPoints(const QRectF& qt, const QRectF& primary);
QRectF fromPoints(const Rect& rect, const QRectF& primary);

}  // namespace ScreenSpace

}  // namespace whiskerly
