/*
 * Draws a turning arc over a faint ring. An endless animation supplies the angle, each new value
 * asks for a repaint, and showing or hiding the widget starts or stops it. makeTurn() and paint()
 * are static so that other widgets can drive and draw the same mark themselves.
 */
#include "Theme/SmallSpinner.h"

#include "Theme/Theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace whiskerly {

SmallSpinner::SmallSpinner(QWidget* parent) : QWidget(parent) {
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("Loading"));
    turn_ = makeTurn(this);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant&) { update(); });
}

QVariantAnimation* SmallSpinner::makeTurn(QObject* parent) {
    auto* turn = new QVariantAnimation(parent);
    turn->setStartValue(0.0);
    turn->setEndValue(360.0);
    turn->setDuration(900);
    turn->setLoopCount(-1);
    return turn;
}

void SmallSpinner::paint(QPainter& painter, const QRectF& ring, double degrees, const QWidget* widget) {
    QColor track = Theme::textSecondary.resolve(widget);
    track.setAlphaF(0.25);
    painter.setPen(QPen(track, 2.0));
    painter.drawEllipse(ring);
    painter.setPen(QPen(Theme::accent.resolve(widget), 2.0, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock. The minus
    // sign makes the arc turn clockwise: 90 degrees gives -1440, at six o'clock. The arc spans 100
    // degrees.
    painter.drawArc(ring, int(-degrees * 16), 100 * 16);
}

bool SmallSpinner::isTurning() const { return turn_->state() == QAbstractAnimation::Running; }

void SmallSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    turn_->start();
}

void SmallSpinner::hideEvent(QHideEvent* event) {
    // A hidden spinner costs no frames.
    turn_->stop();
    QWidget::hideEvent(event);
}

void SmallSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 13-point ring in the 16-point square: the 2-point stroke reaches 1 beyond it, leaving 0.5
    // free.
    paint(painter, QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), turn_->currentValue().toDouble(), this);
}

}  // namespace whiskerly
