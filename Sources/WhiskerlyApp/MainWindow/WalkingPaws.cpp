/*
 * Draws two paw symbols that lift and settle in turn. Showing the widget starts the walk and
 * hiding it ends it; in between, a single-shot timer waits before each entry of walk(), and
 * takeStep starts that paw's animation and sets the timer for the next entry. The animations write
 * to lift_, where 0 is at rest and 1 is lifted, and paintEvent turns that number into scale and
 * opacity. The walk runs through its steps once per start and does not loop.
 */
#include "MainWindow/WalkingPaws.h"

#include "Theme/Symbol.h"
#include "Theme/Theme.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeEnvironment.h"

#include <QEasingCurve>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <QtMath>

namespace whiskerly {

namespace {
const QString walkingPawSymbol = QStringLiteral("pawprint.fill");
}

WalkingPaws::WalkingPaws(double scale, QWidget* parent) : QWidget(parent), scale_(scale), wait_(new QTimer(this)) {
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    wait_->setSingleShot(true);
    connect(wait_, &QTimer::timeout, this, &WalkingPaws::takeStep);
    for (int i = 0; i < 2; ++i) {
        auto* move = new QVariantAnimation(this);
        move->setDuration(moveMs);
        move->setEasingCurve(QEasingCurve::InOutQuad);
        connect(move, &QVariantAnimation::valueChanged, this, [this, i](const QVariant& value) {
            lift_[size_t(i)] = value.toDouble();
            update();
        });
        moves_[size_t(i)] = move;
    }
}

WalkingPaws::~WalkingPaws() = default;

const std::vector<WalkingPaws::Step>& WalkingPaws::walk() {
    static const std::vector<Step> steps = [] {
        std::vector<Step> s;
        // Each delay counts from the step before it, not from the start: the small paw lifts at
        // 350 ms and is set down at 1000, the big one lifts at 1350, and the last step comes at
        // 4000.
        for (Paw paw : {Paw::small, Paw::big, Paw::small, Paw::big}) {
            s.push_back({paw, true, 350});
            s.push_back({paw, false, 650});
        }
        return s;
    }();
    return steps;
}

QSize WalkingPaws::sizeHint() const {
    // Measured with both paws at their lifted size, so a paw that grows does not change the
    // layout. The spacing is not enlarged, and rounding up avoids losing a fraction of a pixel.
    const double width = std::max(bigPoints, smallPoints + smallTrailingPad) * scale_ * liftedScale;
    const double height = (bigPoints + smallPoints) * scale_ * liftedScale + spacing * scale_;
    return {qCeil(width), qCeil(height)};
}

void WalkingPaws::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = Theme::accent.resolve(this);
    const double right = width();
    // A trailing-aligned column: the big paw on top, the small one below, set in from the right.
    const double bigSide = bigPoints * scale_;
    const double smallSide = smallPoints * scale_;
    // The share of its side by which a paw grows at each edge, as it scales about its centre: a
    // lifted scale of 1.2 would give 0.1. The boxes are moved in by this much to leave room for
    // it.
    const double slack = (liftedScale - 1) / 2;
    const QRectF bigBox(right - bigSide * (1 + slack), bigSide * slack, bigSide, bigSide);
    const QRectF smallBox(right - smallTrailingPad * scale_ - smallSide * (1 + slack),
                          bigBox.bottom() + bigSide * slack + spacing * scale_ + smallSide * slack, smallSide,
                          smallSide);
    auto draw = [&](const QRectF& box, double degrees, double lift) {
        painter.save();
        painter.translate(box.center());
        painter.rotate(degrees);
        // Blends between rest and lifted: a lift of 0 gives scale 1 and full opacity, a lift of 1
        // gives liftedScale and liftedOpacity.
        const double s = 1 + (liftedScale - 1) * lift;
        painter.scale(s, s);
        painter.setOpacity(1 - (1 - liftedOpacity) * lift);
        Symbol::paint(painter, walkingPawSymbol, QRectF(-box.width() / 2, -box.height() / 2, box.width(), box.height()), color);
        painter.restore();
    };
    draw(bigBox, bigDegrees, lift_[index(Paw::big)]);
    draw(smallBox, smallDegrees, lift_[index(Paw::small)]);
}

void WalkingPaws::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startWalk();
}

void WalkingPaws::hideEvent(QHideEvent* event) {
    stopWalk();
    QWidget::hideEvent(event);
}

void WalkingPaws::startWalk() {
    // Resets first, so a repeated start begins at step 0, and with reduced motion the paws simply
    // stay at rest.
    stopWalk();
    if (ThemeEnvironment::reducesMotion(this)) return;
    nextStep_ = 0;
    scheduleNext();
}

// Both paws at rest at once, without animation, and no timer left running.
void WalkingPaws::stopWalk() {
    nextStep_ = -1;
    wait_->stop();
    for (size_t i = 0; i < 2; ++i) {
        // The animation is stopped before lift_ is zeroed, since a running one would write its own
        // value over the 0.
        moves_[i]->stop();
        lifted_[i] = false;
        lift_[i] = 0;
    }
    update();
}

void WalkingPaws::scheduleNext() {
    const auto& steps = walk();
    if (nextStep_ < 0 || nextStep_ >= int(steps.size())) {
        // -1 means no step is due. The last paw's animation was started before this and still runs
        // to its end.
        nextStep_ = -1;
        return;
    }
    wait_->start(steps[size_t(nextStep_)].delayMs);
}

void WalkingPaws::advanceWalk() {
    if (!isWalking()) return;
    // Without this the pending timeout would fire as well and take the following step too early.
    wait_->stop();
    takeStep();
}

void WalkingPaws::takeStep() {
    const auto& steps = walk();
    if (nextStep_ < 0 || nextStep_ >= int(steps.size())) return;
    const Step step = steps[size_t(nextStep_)];
    const size_t i = size_t(index(step.paw));
    lifted_[i] = step.lifted;
    QVariantAnimation* move = moves_[i];
    move->stop();
    // Starts from the present lift, so a paw caught at 0.6 on its way up comes down from 0.6 and
    // not from 1.
    move->setStartValue(lift_[i]);
    move->setEndValue(step.lifted ? 1.0 : 0.0);
    move->start();
    ++nextStep_;
    scheduleNext();
}

}  // namespace whiskerly
