#pragma once

#include <QPixmap>
#include <QPointF>

class QPainter;
class QWidget;

namespace whiskerly {

// The 12-point Now ball: a warm radial body, a rim, a highlight and a soft shadow, drawn from
// one cached pixmap per appearance and pixel ratio.
namespace PinballBall {

inline constexpr double diameter = 12;
// The square the pixmap covers (points), centred on the ball, with room for the shadow.
inline constexpr double extent = 20;

QPixmap pixmap(bool dark, double devicePixelRatio);
// The ball centred at `centre`, in the appearance `environment` has.
void paint(QPainter& painter, QPointF centre, const QWidget* environment);

}  // namespace PinballBall

}  // namespace whiskerly
