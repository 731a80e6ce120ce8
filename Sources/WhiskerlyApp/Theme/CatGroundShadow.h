#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

namespace whiskerly {

// The soft oval under a cat picture's feet: black at 38 %, 0.62 × size wide and 0.13 × size
// tall, blurred by 0.04 × size and lifted by as much, at the bottom centre of the picture's
// frame. Paint it before the picture.
namespace CatGroundShadow {

struct Geometry {
    double width = 0;
    double height = 0;
    double blur = 0;
    double lift = 0;
    bool operator==(const Geometry&) const = default;
};

Geometry geometry(double size);
// Where the ellipse sits (before blurring) for a picture drawn in `frame`.
QRectF ellipseRect(const QRectF& frame, double size);
// The blurred ellipse on a transparent image padded past the blur, made once per size and
// pixel ratio; its centre is the ellipse's centre.
QImage image(double size, double devicePixelRatio);
void paint(QPainter& painter, const QRectF& frame, double size, bool visible = true);

}  // namespace CatGroundShadow

}  // namespace whiskerly
