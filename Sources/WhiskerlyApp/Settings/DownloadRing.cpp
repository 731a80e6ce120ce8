/*
 * Draws a progress ring and eases its arc from one value to the next. setValue keeps the raw value
 * for comparison and the accessible name, and turns it through arcFraction into a target for
 * shown_, the fraction that paintEvent draws. While an animation runs, shown_ lags behind that
 * target.
 */
#include "Settings/DownloadRing.h"

#include "Theme/Theme.h"
#include "Theme/ThemeEnvironment.h"

#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace whiskerly {

DownloadRing::DownloadRing(double value, QWidget* parent)
    : QWidget(parent), value_(value), shown_(arcFraction(value)) {
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(accessibleLabel(value));
}

double DownloadRing::arcFraction(double value) {
    // Infinity takes this path as well as NaN. Finite values are held between the shortest arc and
    // a full circle: 0.01 gives 0.03, 0.5 stays 0.5 and 1.7 gives 1.
    if (!std::isfinite(value)) return shortestArc;
    return std::max(std::min(value, 1.0), shortestArc);
}

long long DownloadRing::percent(double value) {
    if (!std::isfinite(value)) return 0;
    // The clamp keeps the product within what llround can return, but does not stop at 100: 0.125
    // reads 13 and 1.5 reads 150.
    return std::llround(std::clamp(value, -1e6, 1e6) * 100);
}

QString DownloadRing::accessibleLabel(double value) {
    return QStringLiteral("Downloading, %1 percent").arg(percent(value));
}

void DownloadRing::setValue(double value) {
    // NaN never equals itself, so it needs its own test or a repeated NaN would start the
    // animation again.
    if (value == value_ || (std::isnan(value) && std::isnan(value_))) return;
    value_ = value;
    setAccessibleName(accessibleLabel(value));
    const double target = arcFraction(value);
    if (ThemeEnvironment::reducesMotion(this) || !isVisible()) {
        // A running animation must stop first, or its next step would overwrite the value set
        // here.
        if (animation_) animation_->stop();
        shown_ = target;
        update();
        return;
    }
    if (!animation_) {
        animation_ = new QVariantAnimation(this);
        animation_->setDuration(200);
        animation_->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            shown_ = v.toDouble();
            update();
        });
    }
    animation_->stop();
    // Starting from the fraction now drawn lets a value that arrives mid-animation carry on
    // without a jump.
    animation_->setStartValue(shown_);
    animation_->setEndValue(target);
    animation_->start();
}

void DownloadRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen straddles its path, so the path is inset by half the pen width: 1.5 points on each
    // side leaves a 23-point circle whose stroke stays inside the widget.
    const QRectF ring = QRectF(rect()).adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    QColor track = Theme::textSecondary.resolve(this);
    track.setAlphaF(track.alphaF() * 0.25f);
    QPen pen(track, lineWidth, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    painter.drawEllipse(ring);
    pen.setColor(Theme::accent.resolve(this));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Qt's angles run counter-clockwise from three o'clock in sixteenths of a degree.
    painter.drawArc(ring, 90 * 16, -static_cast<int>(std::lround(shown_ * 360 * 16)));
}

}  // namespace whiskerly
