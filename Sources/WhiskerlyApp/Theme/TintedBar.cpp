/*
 * Draws a rounded track with a fill on top, whose length is the fraction scaled by the reveal
 * factor. Showing the widget starts the reveal, and each paint reads its current factor. The
 * static functions hold the geometry and drawing, so a bar can be painted without a widget.
 */
#include "Theme/TintedBar.h"

#include "Theme/Reveal.h"
#include "Theme/ThemeAccessibility.h"

#include <QPainter>
#include <QPainterPath>

namespace whiskerly {

TintedBar::TintedBar(double fraction, ThemeColor tint, double height, QWidget* parent)
    : QWidget(parent), fraction_(fraction), tint_(tint), height_(height), reveal_(new Reveal(this)) {
    setFixedHeight(qRound(height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
}

void TintedBar::setFraction(double fraction) {
    fraction_ = fraction;
    update();
}

// On a bar 100 wide and 8 high, a fraction of 0.5 gives 50, while 0.02 gives 2 and is raised to 8
// so the round ends keep their shape. The outer minimum wins when the bar is narrower than it is
// high.
double TintedBar::fillWidth(double fraction, double reveal, double width, double height) {
    const double shown = (fraction > 0 ? qMin(fraction, 1.0) : 0.0) * reveal;
    // Written as a negation so that NaN also gives an empty fill.
    if (!(shown > 0)) return 0;
    return qMin(width, qMax(shown * width, height));
}

void TintedBar::paintBar(QPainter& painter, const QRectF& rect, const QColor& track, const QColor& tint,
                         double shownFraction) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double radius = rect.height() / 2;
    painter.setBrush(track);
    painter.drawRoundedRect(rect, radius, radius);
    // The reveal is passed as 1 because shownFraction already includes it.
    const double fill = fillWidth(shownFraction, 1, rect.width(), rect.height());
    if (fill > 0) {
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect.topLeft(), QSizeF(fill, rect.height())), radius, radius);
    }
    painter.restore();
}

void TintedBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reveal_->start();
}

void TintedBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor track = Theme::textSecondary.resolve(this);
    track.setAlphaF(0.15f);
    const double shown = (fraction_ > 0 ? qMin(fraction_, 1.0) : 0.0) * reveal_->factor();
    paintBar(painter, QRectF(rect()), track, tint_.resolve(this), shown);
}

}  // namespace whiskerly
