/*
 * Paints one day's mark with a caller's painter, resolving its colours against the given widget
 * and choosing one of four shapes by the mark's kind.
 */
#include "MainWindow/DayMark.h"

#include <QPainter>
#include <QPainterPath>

namespace whiskerly {

void DayMark::paint(QPainter& painter, const QPointF& centre, const QWidget* environment) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor full = color.resolve(environment);
    const QRectF circle(centre.x() - size / 2, centre.y() - size / 2, size, size);
    // A ring drawn inside the circle's border.
    const QRectF ring = circle.adjusted(ringWidth / 2, ringWidth / 2, -ringWidth / 2, -ringWidth / 2);
    // Takes the colour by value, so `full` stays intact, and scales its existing alpha: 0.5 faded
    // by 0.6 gives 0.3.
    auto faded = [](QColor c, double alpha) {
        c.setAlphaF(float(c.alphaF() * alpha));
        return c;
    };
    switch (mark) {
    case WeekGlance::Mark::met:
        painter.setPen(Qt::NoPen);
        painter.setBrush(full);
        painter.drawEllipse(circle);
        break;
    case WeekGlance::Mark::some: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(full, someFillOpacity));
        painter.drawEllipse(circle);
        // The inner save confines the clip to the solid lower half; without its restore, the ring
        // below would lose its upper half.
        painter.save();
        painter.setClipRect(QRectF(circle.left(), circle.center().y(), circle.width(), circle.height() / 2));
        painter.setBrush(full);
        painter.drawEllipse(circle);
        painter.restore();
        painter.setBrush(Qt::NoBrush);
        // At size 12 the ring's path is 10.5 across, so the 1.5 pen's outer edge meets the filled
        // dot's.
        painter.setPen(QPen(full, ringWidth));
        painter.drawEllipse(ring);
        break;
    }
    case WeekGlance::Mark::none:
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(faded(full, noneOpacity), ringWidth));
        painter.drawEllipse(ring);
        break;
    case WeekGlance::Mark::rest:
        painter.setPen(Qt::NoPen);
        // Ignores `color` and `size`: this dot stays grey and 4 across.
        painter.setBrush(faded(Theme::textSecondary.resolve(environment), restOpacity(future)));
        painter.drawEllipse(QRectF(centre.x() - restSide / 2, centre.y() - restSide / 2, restSide, restSide));
        break;
    }
    painter.restore();
}

}  // namespace whiskerly
