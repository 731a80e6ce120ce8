#include "Theme/SmallSpinner.h"

#include "Theme/Theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace whiskerly {

SmallSpinner::SmallSpinner(QWidget* parent) : QWidget(parent) {
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("Loading"));
    turn_ = new QVariantAnimation(this);
    turn_->setStartValue(0.0);
    turn_->setEndValue(360.0);
    turn_->setDuration(900);
    turn_->setLoopCount(-1);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant&) { update(); });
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
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QColor track = Theme::textSecondary.resolve(this);
    track.setAlphaF(0.25);
    painter.setPen(QPen(track, 2.0));
    painter.drawEllipse(box);
    painter.setPen(QPen(Theme::accent.resolve(this), 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(box, int(-turn_->currentValue().toDouble() * 16), 100 * 16);
}

}  // namespace whiskerly
