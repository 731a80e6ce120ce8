/*
 * Runs one delayed grow-in and repaints the holder at each step. start() asks FillReveal whether
 * to do nothing, jump to the end or animate; the animation then writes progress_, which the holder
 * reads through factor() while painting.
 */
#include "Theme/Reveal.h"

#include "Dashboard/FillReveal.h"
#include "Theme/ThemeEnvironment.h"

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace whiskerly {

Reveal::Reveal(QWidget* holder) : QObject(holder), holder_(holder) {}

void Reveal::start() {
    const FillReveal::Start how = FillReveal::start(on_, ThemeEnvironment::reducesMotion(holder_));
    if (how == FillReveal::Start::none) return;
    // Set before either path, because the next start() hands it to FillReveal to decide by.
    on_ = true;
    if (how == FillReveal::Start::jump) {
        progress_ = 1;
        if (holder_) holder_->update();
        return;
    }
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(durationMs);
    // The standard ease-out: a cubic Bézier through (0.58, 1).
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    animation_->setEasingCurve(easeOut);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toDouble();
        if (holder_) holder_->update();
    });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        progress_ = 1;
        // Deletion is deferred because the animation is still emitting this signal. Clearing the
        // pointer ends isAnimating(), which is already true during the delay.
        animation_->deleteLater();
        animation_ = nullptr;
        if (holder_) holder_->update();
    });
    QVariantAnimation* animation = animation_;
    // With the animation as context, the timer does not fire if the animation is destroyed first.
    QTimer::singleShot(delayMs, animation, [animation] { animation->start(); });
}

bool Reveal::isAnimating() const { return animation_ != nullptr; }

double Reveal::factor() const {
    // Asked at every call, so Reduce Motion switched on midway shows the full value at the next
    // repaint.
    if (ThemeEnvironment::reducesMotion(holder_)) return 1;
    return on_ ? progress_ : 0;
}

}  // namespace whiskerly
