/*
 * Turns keyframes into a timed transform on a sprite view. play() starts a child animation of the
 * view whose value is the elapsed time in seconds, and each tick passes that time through sample()
 * to the view. No state is kept here: the child's object name is the only handle by which play(),
 * remove() and isRunning() find it.
 */
#include "CatPacks/AppearAnimation.h"

#include "Platform/Sprite/SpriteView.h"

#include <QEasingCurve>
#include <QPointer>
#include <QVariantAnimation>
#include <algorithm>

namespace whiskerly::AppearAnimation {

namespace {

const char* const kAppearAnimationName = "appear";

QEasingCurve appearSegmentCurve() {
    // The common ease-in-ease-out curve: control points (0.42, 0) and (0.58, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

QVariantAnimation* runningAppear(const SpriteView& view) {
    return view.findChild<QVariantAnimation*>(QString::fromLatin1(kAppearAnimationName), Qt::FindDirectChildrenOnly);
}

}  // namespace

// Expects steps in ascending time; times outside them clamp to the first or last step. Between
// scaleY 0.6 at 0.2 s and 1.0 at 0.6 s, time 0.4 is halfway, the symmetric curve gives 0.5, and
// scaleY is 0.8.
AppearMotion::Step sample(const std::vector<AppearMotion::Step>& steps, double time) {
    if (steps.empty()) return {};
    if (time <= steps.front().time) return steps.front();
    if (time >= steps.back().time) return steps.back();
    static const QEasingCurve curve = appearSegmentCurve();
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const auto& a = steps[i - 1];
        const auto& b = steps[i];
        if (time > b.time) continue;
        const double span = b.time - a.time;
        const double f = span > 0 ? curve.valueForProgress((time - a.time) / span) : 1.0;
        return {time, a.scaleX + (b.scaleX - a.scaleX) * f, a.scaleY + (b.scaleY - a.scaleY) * f,
                a.lift + (b.lift - a.lift) * f};
    }
    return steps.back();
}

void remove(SpriteView& view) {
    if (auto* running = runningAppear(view)) {
        // deleteLater() leaves the object a child until the event loop runs, so its name is
        // cleared to keep lookups from finding it.
        running->setObjectName(QString());
        running->stop();
        running->deleteLater();
    }
    view.setAppearTransform(1, 1, 0);
}

bool isRunning(const SpriteView& view) {
    const auto* running = runningAppear(view);
    // A held animation keeps its name but has stopped, so the state is checked too.
    return running && running->state() == QAbstractAnimation::Running;
}

void play(const std::vector<AppearMotion::Step>& steps, SpriteView& view, bool holdEnd) {
    // Returns before touching the view, so unusable steps leave a current animation running.
    if (steps.size() < 2 || !(steps.back().time > 0)) return;
    if (auto* running = runningAppear(view)) {
        running->setObjectName(QString());
        running->stop();
        running->deleteLater();
    }
    const double total = steps.back().time;
    auto* animation = new QVariantAnimation(&view);
    animation->setObjectName(QString::fromLatin1(kAppearAnimationName));
    // The value runs linearly from 0 to `total`; easing happens per segment in sample().
    animation->setStartValue(0.0);
    animation->setEndValue(total);
    animation->setDuration(int(std::lround(total * 1000)));
    QPointer<SpriteView> target(&view);
    const auto apply = [target, steps](double time) {
        if (!target) return;
        const auto s = sample(steps, time);
        target->setAppearTransform(s.scaleX, s.scaleY, s.lift);
    };
    // Puts the view on the first keyframe at once, before the animation starts.
    apply(0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
                     [apply](const QVariant& value) { apply(value.toDouble()); });
    QObject::connect(animation, &QVariantAnimation::finished, animation, [animation, target, holdEnd, apply, total] {
        apply(total);
        // A held end stays until the next animation or a removal replaces it.
        if (!holdEnd && target) target->setAppearTransform(1, 1, 0);
        // A held animation keeps its name, so that play() or remove() can still find and delete
        // it.
        if (!holdEnd) {
            animation->setObjectName(QString());
            animation->deleteLater();
        }
    });
    animation->start();
}

}  // namespace whiskerly::AppearAnimation
