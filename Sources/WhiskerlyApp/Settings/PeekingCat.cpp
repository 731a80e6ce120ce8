/*
 * Slides a clipped picture up into view while fading it in. Showing the widget puts the picture
 * down and starts a one-shot delay, whose timeout starts the animation; hiding cancels both and
 * puts it down again. Position and opacity are set together in one setter, so they cannot drift
 * apart. Reduced motion skips straight to the end state.
 */
#include "Settings/PeekingCat.h"

#include "Theme/ArtSlot.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeEnvironment.h"

#include <QGraphicsOpacityEffect>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

namespace whiskerly {

namespace {

// An easing curve takes a plain function of progress from 0 to 1, so the share of the run is
// turned into seconds first: 0.5 of 800 ms is 0.4 s.
qreal springCurve(qreal progress) { return PeekingCat::spring(progress * PeekingCat::durationMs / 1000.0); }

}  // namespace

PeekingCat::PeekingCat(QImage fallback, QWidget* parent) : QWidget(parent) {
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    setFixedSize(side, shownHeight);
    // The art is a child clipped by this widget: its lowest 10 points never show.
    art_ = new ArtSlot(QStringLiteral("suggestion-cat"), std::move(fallback), QSizeF(side, side), std::nullopt,
                       ArtSlot::Layout::fixed, ArtSlot::FallbackPlacement::asIs, this);
    art_->setFixedSize(side, side);
    fade_ = new QGraphicsOpacityEffect(art_);
    art_->setGraphicsEffect(fade_);
    delay_ = new QTimer(this);
    delay_->setSingleShot(true);
    delay_->setInterval(delayMs);
    delay_->setTimerType(Qt::PreciseTimer);
    connect(delay_, &QTimer::timeout, this, &PeekingCat::startRise);
    animation_ = new QVariantAnimation(this);
    // Running from 0 to 1 makes the animated value equal to the spring's position, overshoot
    // included.
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(durationMs);
    QEasingCurve curve;
    curve.setCustomType(&springCurve);
    animation_->setEasingCurve(curve);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setProgress(value.toDouble()); });
    // The spring only approaches 1, so the end is pinned exactly. Stopping the animation early
    // does not emit this signal, which lets a hidden cat stay down.
    connect(animation_, &QVariantAnimation::finished, this, [this] { setProgress(1); });
    setProgress(0);
}

// Closed form of an underdamped spring starting at rest. With response 0.5 and damping 0.75, omega
// is about 12.6 and the damped rate about 8.3 radians per second, so it peaks near 1.03 after some
// 0.38 s. Damping must stay below 1, or the root becomes zero or invalid.
double PeekingCat::spring(double seconds) {
    if (seconds <= 0) return 0;
    const double omega = 2 * std::numbers::pi / response;
    const double damped = omega * std::sqrt(1 - damping * damping);
    const double decay = std::exp(-damping * omega * seconds);
    return 1 - decay * (std::cos(damped * seconds) + damping * omega / damped * std::sin(damped * seconds));
}

bool PeekingCat::isRising() const { return animation_->state() == QAbstractAnimation::Running; }
bool PeekingCat::isWaiting() const { return delay_->isActive(); }

void PeekingCat::setProgress(double progress) {
    progress_ = progress;
    // Progress 0 puts the art 40 points down, 0.5 puts it 20 down, and the peak near 1.03 lifts it
    // 1 point too high. Opacity cannot follow past 1, hence the clamp.
    art_->move(0, qRound((1 - progress) * rise));
    fade_->setOpacity(std::clamp(progress, 0.0, 1.0));
}

void PeekingCat::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (ThemeEnvironment::reducesMotion(this)) {
        setProgress(1);
        return;
    }
    setProgress(0);
    delay_->start();
}

void PeekingCat::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    delay_->stop();
    animation_->stop();
    setProgress(0);
}

void PeekingCat::startRise() {
    // Asked again because the setting may have changed during the delay.
    if (ThemeEnvironment::reducesMotion(this)) {
        setProgress(1);
        return;
    }
    animation_->start();
}

}  // namespace whiskerly
