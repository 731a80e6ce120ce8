/*
 * Draws two tilted paw prints from one symbol, through free functions that can use another painter
 * as well as the widget's own. Sizes and offsets are multiplied by one scale, so the proportions
 * hold.
 */
#include "Theme/PawsMark.h"

#include "Theme/Symbol.h"
#include "Theme/Theme.h"
#include "Theme/ThemeAccessibility.h"

#include <QPainter>
#include <QtMath>

namespace whiskerly {

namespace PawsMarkDrawing {

void paw(QPainter& painter, double pointSize, double degrees, const QPointF& topLeft, const QColor& color) {
    const QRectF box(topLeft, QSizeF(pointSize, pointSize));
    painter.save();
    // Qt's y axis points down, so a positive angle already turns clockwise.
    painter.translate(box.center());
    // The centre is moved to the origin before turning and back afterwards; without these moves
    // the print would swing around the painter's origin.
    painter.rotate(degrees);
    painter.translate(-box.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Symbol::paint(painter, QStringLiteral("pawprint.fill"), box, color);
    painter.restore();
}

void mark(QPainter& painter, double scale, const QPointF& origin, const QColor& color) {
    paw(painter, 9 * scale, -8, origin, color);
    // At scale 1 the small print's box runs from (10, 7) to (16, 13), clear of the large one's 9 ×
    // 9.
    paw(painter, 6 * scale, 10, origin + QPointF(10 * scale, 7 * scale), color);
}

}  // namespace PawsMarkDrawing

PawsMark::PawsMark(double scale, QWidget* parent) : QWidget(parent), scale_(scale) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
}

void PawsMark::setColor(const QColor& color) {
    // An invalid colour brings back the theme's text colour.
    color_ = color;
    update();
}

// Rounded up for fractional scales: 1.5 gives 25.5 × 21, so 26 × 21.
QSize PawsMark::sizeHint() const { return {qCeil(17 * scale_), qCeil(14 * scale_)}; }

void PawsMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PawsMarkDrawing::mark(painter, scale_, QPointF(0, 0),
                          color_.isValid() ? color_ : Theme::textPrimary.resolve(this));
}

}  // namespace whiskerly
