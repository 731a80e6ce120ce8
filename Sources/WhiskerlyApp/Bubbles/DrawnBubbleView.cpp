/*
 * Animates and paints a drawn bubble, from its growing in through a slow float to its leaving, and
 * routes clicks to its links. playShow, checkHover and playLeave change the phase and the start
 * times; frameAt turns these and the clock into one DrawnBubbleFrame, which applyFrame, paintEvent
 * and the drawn region share. refreshFrameTimer applies the frame and picks the next tick,
 * stopping once nothing moves. Delayed steps go through schedule, which drops them after the view
 * dies or cancelPending raises epoch_. playLeave's completion runs at most once, when the leave
 * ends or is cut short.
 */
#include "Bubbles/DrawnBubbleView.h"

#include "Bubbles/DrawnBubbleText.h"

#include <QAbstractButton>
#include <QBitmap>
#include <QCursor>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

double drawnClamp01(double x) { return std::clamp(x, 0.0, 1.0); }
double drawnEaseOut(double x) { return 1 - (1 - x) * (1 - x); }
// Slow at both ends: 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875.
double drawnEaseInOut(double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }

double drawnSteadyNow() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return double(timer.nsecsElapsed()) / 1e9;
}

// A box of 100 by 60 points at a ratio of 1.5 gives pictures of 150 by 90 pixels, and the ratio
// set on them makes them draw at 100 by 60 again.
std::vector<QImage> drawnScaled(const std::vector<QImage>& images, QSizeF points, double dpr) {
    const QSize device(std::max(1, int(std::lround(points.width() * dpr))),
                       std::max(1, int(std::lround(points.height() * dpr))));
    std::vector<QImage> result;
    result.reserve(images.size());
    for (const QImage& image : images) {
        QImage scaled = image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(dpr);
        result.push_back(std::move(scaled));
    }
    return result;
}

}  // namespace

// geometry_ and timeline_ are made from theme_, as the parameter is moved from by then, so theme_
// must be declared before both. An empty now or delay falls back to the steady clock and the main
// thread's delay.
DrawnBubbleView::DrawnBubbleView(DrawnBubbleTheme theme, const BubbleFit& fit, MotionLevel motion, Float floats,
                                 BubbleTrail trail, TailSide tailSide, QWidget* text, QWidget* parent, Now now,
                                 BubbleDelay delay)
    : QWidget(parent),
      theme_(std::move(theme)),
      geometry_(DrawnBubbleGeometry::make(theme_.spec, theme_.canvas, fit, trail)),
      timeline_(BubbleTimeline::make(theme_.spec, motion)),
      reduced_(motion == MotionLevel::reduced),
      floats_(floats == Float::floats),
      mirroredTail_(tailSide == TailSide::mirrored),
      now_(now ? std::move(now) : Now(drawnSteadyNow)),
      delay_(delay ? std::move(delay) : mainThreadBubbleDelay()),
      content_(text) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(int(std::ceil(geometry_.size.width())), int(std::ceil(geometry_.size.height() + headroom)));
    // Scaled once for this bubble, so painting never resamples.
    const double dpr = devicePixelRatioF();
    idle_ = drawnScaled(theme_.images(theme_.spec.idle), geometry_.cloud.size(), dpr);
    dismiss_ = drawnScaled(theme_.images(theme_.spec.dismiss), geometry_.cloud.size(), dpr);
    tailIdle_ = drawnScaled(theme_.images(theme_.spec.tailIdle), geometry_.tailSize, dpr);
    tailIn_ = drawnScaled(theme_.images(theme_.spec.tailIn), geometry_.tailSize, dpr);
    tailOut_ = drawnScaled(theme_.images(theme_.spec.tailOut), geometry_.tailSize, dpr);
    theme_.imagesByName.clear();  // the scaled copies are all that is drawn

    tailLeft_ = geometry_.tail.x();
    // The default aim is 0.72 of the width, or its mirror image 0.28. It follows the scaling and
    // the setting of tailLeft_, since aimTrail compares against tailLeft_ and may build a mask
    // from the scaled tail.
    if (trail == BubbleTrail::aimed) aimTrail(geometry_.size.width() * (mirroredTail_ ? 0.28 : 0.72));
    if (content_) {
        content_->setParent(this);
        content_->setGeometry(geometry_.text.translated(0, headroom).toAlignedRect());
        content_->setGraphicsEffect(new QGraphicsOpacityEffect(content_));
        // The words drift; their links answer through the view, on areas that stay put.
        content_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // links_ keeps the display order of linkAreas, so an index from linkAt names the same link
        // in both. Content of another type leaves links_ empty, and inputRegion then covers the
        // bubble instead of link areas.
        if (auto* words = qobject_cast<DrawnBubbleText*>(content_.data()))
            for (QAbstractButton* button : words->linkButtons()) links_.emplace_back(button);
        setMouseTracking(!links_.empty());
    }
    updateDrawnRegion(pixelFrame());
    frameTimer_.setInterval(int(std::lround(frameInterval * 1000)));
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &DrawnBubbleView::refreshFrameTimer);
}

DrawnBubbleView::~DrawnBubbleView() = default;

// Holds the last frame once the clip has run out: 3 frames at 10 fps give frame 2 at 0.25 s and
// still 2 at 5 s. The added 1e-9 keeps a time meant to fall on a frame's start from rounding down
// to the frame before. No frames give -1, for which image returns null.
int DrawnBubbleView::clipFrame(double elapsed, size_t count, double fps) {
    if (count == 0) return -1;
    const double rate = fps <= 1 ? 1 : fps;
    return int(std::min<double>(std::floor(std::max(elapsed, 0.0) * rate + 1e-9), double(count - 1)));
}

// Depends on the given time and the stored starts, not on the clock, so secondsToNextChange can
// ask about the future. A settle goes before a drift.
double DrawnBubbleView::liftAt(double t) const {
    if (settleFrom_) {
        const double s = drawnClamp01((t - settleFrom_->first) / settleDuration);
        return settleFrom_->second * (1 - drawnEaseOut(s));
    }
    if (driftFrom_) {
        // One cycle rises for driftDuration and sinks for as long. At 1.5 durations x is 2 - 1.5 =
        // 0.5, so the lift is half of driftHeight on the way down.
        const double u = std::fmod(std::max(t - *driftFrom_, 0.0), 2 * driftDuration);
        const double x = u < driftDuration ? u / driftDuration : 2 - u / driftDuration;
        return driftHeight * drawnEaseInOut(x);
    }
    return 0;
}

// Works from elapsed time rather than from a count of ticks, so a late tick skips ahead and does
// not slow the animation.
DrawnBubbleFrame DrawnBubbleView::frameAt(double t) const {
    using Clip = DrawnBubbleFrame::Clip;
    DrawnBubbleFrame f;
    f.cloudFrame = idle_.empty() ? -1 : 0;
    // The tail rests on the end of its entrance, or on its idle picture without one.
    const auto restingTail = [this, &f] {
        // The entrance ended on this picture, so starting a leave from it avoids a jump to the
        // idle tail.
        f.tailClip = tailIn_.empty() ? Clip::tailIdle : Clip::tailIn;
        f.tailFrame = tailIn_.empty() ? (tailIdle_.empty() ? -1 : 0) : int(tailIn_.size()) - 1;
    };
    f.tailFrame = tailIdle_.empty() ? -1 : 0;
    if (phase_ == Phase::created) return f;
    if (phase_ == Phase::showing) {
        const double e = t - showAt_;
        if (reduced_) {
            f.viewOpacity = drawnClamp01(e / timeline_.contentFadeDuration);
            return f;
        }
        // The growth overshoots: 0.3 to 1.06 in the first three quarters, then back to 1 in the
        // last. With d = 0.4, the scale at 0.15 s is 0.3 + 0.76 * 0.75 = 0.87, and at 0.35 s it is
        // 1.03.
        const double d = timeline_.showDuration;
        if (e < 0.75 * d)
            f.cloudScale = 0.3 + (1.06 - 0.3) * drawnEaseOut(drawnClamp01(e / (0.75 * d)));
        else if (e < d)
            f.cloudScale = 1.06 + (1.0 - 1.06) * drawnEaseInOut(drawnClamp01((e - 0.75 * d) / (0.25 * d)));
        f.cloudOpacity = drawnClamp01(e / (0.6 * d));
        const double tailStart = timeline_.tailInStart.value_or(0);
        if (e < tailStart) {
            f.tailVisible = false;
        } else if (!tailIn_.empty()) {
            f.tailClip = Clip::tailIn;
            f.tailFrame = clipFrame(e - tailStart, tailIn_.size(), theme_.spec.tailIn.fps);
        }
        f.contentOpacity = e < timeline_.contentFadeInStart
                               ? 0
                               : drawnClamp01((e - timeline_.contentFadeInStart) / timeline_.contentFadeDuration);
        f.lift = liftAt(t);
        return f;
    }
    // Leaving, or left.
    const double e = t - leaveAt_;
    if (reduced_) {
        f.viewOpacity = 1 - drawnClamp01(e / timeline_.leaveDuration);
        return f;
    }
    // The words go first while the cloud and tail stand still; then both leave clips start at
    // zero. With a fade of 0.2 s and a dismiss clip of 10 fps, 0.55 s into the leave is clip time
    // 0.35 and frame 3, if the clip has that many. In the done phase e keeps growing and the last
    // frames stay.
    f.contentOpacity = 1 - drawnClamp01(e / timeline_.contentFadeDuration);
    if (e < timeline_.contentFadeDuration) {
        restingTail();
        return f;
    }
    const double clipTime = e - timeline_.contentFadeDuration;
    f.cloudClip = Clip::dismiss;
    f.cloudFrame = clipFrame(clipTime, dismiss_.size(), theme_.spec.dismiss.fps);
    f.tailClip = Clip::tailOut;
    f.tailFrame = clipFrame(clipTime, tailOut_.size(), theme_.spec.tailOut.fps);
    return f;
}

bool DrawnBubbleView::isAnimating() const {
    const double t = now_();
    switch (phase_) {
    case Phase::created:
    case Phase::done: return false;
    case Phase::leaving: return true;
    case Phase::showing: break;
    }
    const double e = t - showAt_;
    if (reduced_) return e < timeline_.contentFadeDuration;
    if (e < showEnd()) return true;
    if (floating_ && !holding_) return true;
    return settleFrom_ && t - settleFrom_->first < settleDuration;
}

DrawnBubbleFrame DrawnBubbleView::pixelFrame() const {
    // The float lands on whole device pixels: the picture only changes when a pixel does, so
    // a slow drift repaints a few times a second instead of on every tick.
    DrawnBubbleFrame f = frameAt(now_());
    const double dpr = devicePixelRatioF();
    // At a ratio of 2 a lift of 1.3 becomes round(2.6) / 2 = 1.5 points.
    f.lift = std::round(f.lift * dpr) / dpr;
    return f;
}

double DrawnBubbleView::showEnd() const {
    const double tailEnd = timeline_.tailInStart.value_or(0) + theme_.spec.tailIn.duration();
    return std::max({timeline_.showDuration, tailEnd, timeline_.contentFadeInStart + timeline_.contentFadeDuration});
}

double DrawnBubbleView::secondsToNextChange() const {
    const double t = now_();
    // The grow-in, the tail's entrance and the text's fade all tick until the show has ended.
    const bool drifting = phase_ == Phase::showing && !reduced_ && floating_ && !holding_ && !settleFrom_ &&
                          driftFrom_ && t - showAt_ >= showEnd();
    if (!drifting) return frameInterval;
    // Only the lift moves: skip the ticks on which it stays on the same device pixel. Ticks
    // stay on the frame grid, so the pixel steps land where they would at the full rate.
    const double dpr = devicePixelRatioF();
    const double shown = std::round(liftAt(t) * dpr);
    constexpr double longestWait = 0.5;
    double ahead = frameInterval;
    // Tries later ticks until the rounded lift differs, and settles for the first one at or past
    // longestWait if none does.
    for (; ahead < longestWait; ahead += frameInterval)
        if (std::round(liftAt(t + ahead) * dpr) != shown) break;
    return ahead;
}

void DrawnBubbleView::applyFrame() {
    const DrawnBubbleFrame f = pixelFrame();
    if (content_) {
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(content_->graphicsEffect())) {
            const double opacity = f.contentOpacity * f.viewOpacity;
            if (!qFuzzyCompare(effect->opacity(), opacity)) effect->setOpacity(opacity);
            // Opaque text paints straight into the window, not through the effect's pass.
            effect->setEnabled(opacity < 1);
        }
        const QPoint at = geometry_.text.translated(0, headroom - f.lift).toAlignedRect().topLeft();
        if (content_->pos() != at) content_->move(at);
    }
    if (lastApplied_ != f) {
        update();
        updateDrawnRegion(f);
    }
    lastApplied_ = f;
}

void DrawnBubbleView::refreshFrameTimer() {
    applyFrame();
    if (isAnimating()) {
        // A change of state (a hold, a leave) must not wait out a long drift step.
        frameTimer_.start(int(std::lround(secondsToNextChange() * 1000)));
    } else {
        frameTimer_.stop();
    }
}

// The weak pointer is tested first because reading epoch_ through a dead view would be invalid. A
// step scheduled in epoch 4 does nothing once cancelPending has made it 5.
void DrawnBubbleView::schedule(double after, std::function<void()> step) {
    delay_(after, [guard = std::weak_ptr<int>(alive_), epoch = epoch_, this, step = std::move(step)] {
        if (guard.lock() && epoch == epoch_) step();
    });
}

void DrawnBubbleView::setInteractive(bool on) {
    if (interactive_ == on) return;
    interactive_ = on;
    // A press that outlives the bubble's interest (its leave began) answers nothing.
    if (!on) releasePress();
    emit inputRegionChanged();
}

void DrawnBubbleView::playShow() {
    phase_ = Phase::showing;
    showAt_ = now_();
    if (reduced_) {
        setInteractive(true);
    } else {
        // Clicks count from the moment the words begin to show, not from the start of the growth.
        // Going through schedule lets a leave cancel both steps.
        schedule(timeline_.contentFadeInStart, [this] { setInteractive(true); });
        if (floats_) schedule(timeline_.showDuration, [this] { startFloating(); });
    }
    refreshFrameTimer();
}

void DrawnBubbleView::startFloating() {
    floating_ = true;
    drift(now_());
    // Within half its interval, the poll mostly shares the wake-up of a drift or cat frame.
    hoverTimer_.start(hoverInterval, hoverInterval * 0.5, true, [self = QPointer<DrawnBubbleView>(this)] {
        if (self && self->isVisible()) self->pollHover();
    });
    refreshFrameTimer();
}

void DrawnBubbleView::drift(double t) {
    settleFrom_.reset();
    driftFrom_ = t;
}

void DrawnBubbleView::settle(double t) {
    // Read before the drift is cleared, or liftAt would give 0 and the cloud would drop at once.
    // From a lift of 2, halfway through the settle leaves 2 * (1 - 0.75) = 0.5.
    const double from = liftAt(t);
    driftFrom_.reset();
    settleFrom_ = std::make_pair(t, from);
}

void DrawnBubbleView::setPointerSource(std::function<QPoint()> position,
                                       std::function<std::optional<quint32>()> events) {
    pointerPosition_ = std::move(position);
    pointerEvents_ = std::move(events);
    lastPointer_.reset();
    lastPointerEvents_.reset();
}

void DrawnBubbleView::pollHover() {
    // While the system's pointer count stands still the pointer has not moved, and its last
    // place holds. The count thins moves to one per 16 ms, so the poll after a change asks once
    // more for where the pointer came to rest.
    const std::optional<quint32> events = pointerEvents_ ? pointerEvents_() : std::nullopt;
    // Without a count nothing can be ruled out, so the pointer is asked for on each poll. With
    // counts 7, 8, 8, 8 the second and third polls ask and the fourth reuses the stored place.
    const bool changed = !events || events != lastPointerEvents_;
    if (changed || askPointerAgain_ || !lastPointer_) lastPointer_ = pointerPosition_ ? pointerPosition_() : QCursor::pos();
    askPointerAgain_ = changed;
    lastPointerEvents_ = events;
    checkHover(*lastPointer_, window()->geometry().topLeft());
}

void DrawnBubbleView::checkHover(QPoint pointer, QPoint windowOrigin) {
    const double t = now_();
    // The area is the resting place of cloud and button with 4 points around it; it ignores the
    // lift, so the float cannot carry it out from under a still pointer.
    const QRectF area = geometry_.cloud.united(geometry_.button).translated(0, headroom).adjusted(-4, -4, 4, 4);
    const bool inside = QRectF(mapToGlobal(area.topLeft()), area.size()).contains(pointer);
    if (lastOrigin_ && *lastOrigin_ != windowOrigin) lastMovedAt_ = t;
    lastOrigin_ = windowOrigin;
    const bool hold = t - lastMovedAt_ < holdAfterMove || inside;
    // Acting on each poll would start the drift or settle over again and keep it from getting
    // anywhere.
    if (hold == holding_) return;
    holding_ = hold;
    if (hold)
        settle(t);
    else
        drift(t);
    refreshFrameTimer();
}

void DrawnBubbleView::playLeave(std::function<void()> completion) {
    // Goes first: it voids the pending show steps, which could otherwise make the bubble
    // interactive again, and it runs the completion of a leave already under way before that is
    // overwritten.
    cancelPending();
    setInteractive(false);
    floating_ = false;
    driftFrom_.reset();
    settleFrom_.reset();
    phase_ = Phase::leaving;
    leaveAt_ = now_();
    completion_ = std::move(completion);
    schedule(timeline_.leaveDuration, [this] {
        phase_ = Phase::done;
        refreshFrameTimer();
        // Emptied before it is called and called last, so a callback that comes back into the view
        // finds the leave over and cannot run twice.
        if (auto done = std::exchange(completion_, nullptr)) done();
    });
    refreshFrameTimer();
}

void DrawnBubbleView::cancelPending() {
    ++epoch_;
    hoverTimer_.stop();
    if (phase_ != Phase::leaving) return;
    // Cut short, the leave still ends: its owner closes the panel from the completion.
    phase_ = Phase::done;
    refreshFrameTimer();
    if (auto done = std::exchange(completion_, nullptr)) done();
}

void DrawnBubbleView::aimTrail(double headX) {
    if (geometry_.trail != BubbleTrail::aimed) return;
    // A tail 40 wide with its tip at 10 has the tip at 30 once mirrored, so a headX of 100 puts
    // its left edge at 70. The edge is then kept between 0 and the last place where the tail still
    // fits, or at 0 if the tail is wider than the bubble.
    const double tipOffset =
        mirroredTail_ ? geometry_.tailSize.width() - geometry_.tipInTail.x() : geometry_.tipInTail.x();
    const double x = headX - tipOffset;
    const double left = x <= 0 ? 0 : std::min(x, std::max(0.0, geometry_.size.width() - geometry_.tailSize.width()));
    if (left == tailLeft_) return;
    tailLeft_ = left;
    update();
    updateDrawnRegion(pixelFrame());
}

QRegion DrawnBubbleView::inputRegion() const {
    if (!interactive_) return {};
    if (!links_.empty()) {
        QRegion region;
        for (const QRectF& area : linkAreas()) region += area.toAlignedRect();
        return region;
    }
    const double bottom = geometry_.trail == BubbleTrail::aimed ? headroom + geometry_.cloud.bottom() : height();
    return QRegion(QRectF(0, 0, width(), bottom).toAlignedRect());
}

std::vector<QRectF> DrawnBubbleView::linkAreas() const {
    std::vector<QRectF> areas;
    const auto* words = qobject_cast<const DrawnBubbleText*>(content_.data());
    if (!words || links_.empty()) return areas;
    // At rest the words sit on the text box below the headroom; the float lifts them by up to
    // its height.
    const QPoint rest = geometry_.text.translated(0, headroom).toAlignedRect().topLeft();
    // Grown upwards alone, since the float rises from the resting place; the areas then hold
    // through the float and the input region need not change with it.
    const double reach = floats_ && !reduced_ ? driftHeight : 0;
    for (const QRectF& area : words->linkAreas()) areas.push_back(area.translated(rest).adjusted(0, -reach, 0, 0));
    return areas;
}

std::optional<size_t> DrawnBubbleView::linkAt(QPointF point) const {
    if (!interactive_) return std::nullopt;
    const std::vector<QRectF> areas = linkAreas();
    // Rounded outwards like the areas in inputRegion, so a point let in there is matched the same
    // way here. Where two areas overlap, the earlier link wins.
    for (size_t i = 0; i < areas.size(); ++i)
        if (areas[i].toAlignedRect().contains(point.toPoint())) return i;
    return std::nullopt;
}

void DrawnBubbleView::releasePress() {
    if (!pressedLink_) return;
    if (QAbstractButton* button = links_[*std::exchange(pressedLink_, std::nullopt)]) button->setDown(false);
}

void DrawnBubbleView::mousePressEvent(QMouseEvent* event) {
    const std::optional<size_t> link = event->button() == Qt::LeftButton ? linkAt(event->position()) : std::nullopt;
    if (!link || !links_[*link]) return event->ignore();
    releasePress();
    pressedLink_ = link;
    links_[*link]->setDown(true);
}

// The second press of a double click is a press like the first.
void DrawnBubbleView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void DrawnBubbleView::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<size_t> link = linkAt(event->position());
    const Qt::CursorShape shape = link ? Qt::PointingHandCursor : Qt::ArrowCursor;
    if (cursor().shape() != shape) setCursor(shape);
    // Held down, the link shows pressed only while the pointer is on it, as a button does.
    if (pressedLink_ && links_[*pressedLink_]) links_[*pressedLink_]->setDown(link == pressedLink_);
}

void DrawnBubbleView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressedLink_) return event->ignore();
    // The index is copied because releasePress clears it, and the button is let up before its
    // action runs, as that may change the view.
    const size_t pressed = *pressedLink_;
    releasePress();
    // A press becomes an answer when it is let go on the same link, once.
    if (linkAt(event->position()) == pressed)
        if (QAbstractButton* button = links_[pressed]) button->click();
}

bool DrawnBubbleView::event(QEvent* event) {
    // content_ is transparent to the mouse, so its buttons are not asked for their tool tips; the
    // view answers with the hint of the link under the pointer.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<size_t> link = linkAt(help->pos());
        if (link && links_[*link])
            QToolTip::showText(help->globalPos(), links_[*link]->toolTip(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

const QImage* DrawnBubbleView::image(DrawnBubbleFrame::Clip clip, int index) const {
    using Clip = DrawnBubbleFrame::Clip;
    const std::vector<QImage>* images = nullptr;
    switch (clip) {
    case Clip::idle: images = &idle_; break;
    case Clip::dismiss: images = &dismiss_; break;
    case Clip::tailIdle: images = &tailIdle_; break;
    case Clip::tailIn: images = &tailIn_; break;
    case Clip::tailOut: images = &tailOut_; break;
    }
    return index >= 0 && size_t(index) < images->size() ? &(*images)[size_t(index)] : nullptr;
}

const QRegion& DrawnBubbleView::maskOf(const QImage& picture, bool mirrored) const {
    // The key is the picture's address, so the picture vectors must stay as the constructor filled
    // them; a changed picture would keep its old mask. Masks are built on first use, with a
    // separate one for a mirrored tail.
    auto found = masks_.find({&picture, mirrored});
    if (found != masks_.end()) return found->second;
    // The pixels at least half opaque: the soft rims below that would show as dark fringes
    // where nothing blends them.
    QImage alpha = picture.createAlphaMask(Qt::ThresholdAlphaDither);
    if (mirrored) alpha = alpha.mirrored(true, false);
    return masks_.emplace(std::make_pair(&picture, mirrored), QRegion(QBitmap::fromImage(alpha))).first->second;
}

void DrawnBubbleView::updateDrawnRegion(const DrawnBubbleFrame& f) {
    // A picture's mask in device pixels, placed on its box in the view's points.
    const auto placed = [this](const QImage& picture, bool mirrored, const QRectF& box, double scale) {
        const QRegion& mask = maskOf(picture, mirrored);
        const QPointF centre = box.center();
        // Applied from the last step up: the picture's centre goes to zero, pixels are scaled to
        // points, and the result moves to the box's centre. A picture 200 pixels wide on a box of
        // 100 points gets a scale of 0.5.
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.scale(scale * box.width() / picture.width(), scale * box.height() / picture.height());
        t.translate(-picture.width() / 2.0, -picture.height() / 2.0);
        // Most frames only move: a shift keeps the mask's rectangles as they are.
        if (std::abs(t.m11() - 1) < 0.01 && std::abs(t.m22() - 1) < 0.01)
            return mask.translated(QPointF(t.dx(), t.dy()).toPoint());
        return t.map(mask);
    };
    QRegion region;
    if (f.viewOpacity > 0) {
        const QPointF lift(0, headroom - f.lift);
        if (const QImage* cloud = f.cloudOpacity > 0 ? image(f.cloudClip, f.cloudFrame) : nullptr)
            region += placed(*cloud, false, geometry_.cloud.translated(lift), f.cloudScale);
        if (const QImage* tail = f.tailVisible ? image(f.tailClip, f.tailFrame) : nullptr) {
            const QRectF box = geometry_.trail == BubbleTrail::aimed
                                   ? QRectF(QPointF(tailLeft_, geometry_.tail.y()), geometry_.tailSize)
                                   : geometry_.tail;
            region += placed(*tail, mirroredTail_, box.translated(lift), 1);
        }
    }
    if (region == drawnRegion_) return;
    drawnRegion_ = region;
    emit drawnRegionChanged();
}

void DrawnBubbleView::paintEvent(QPaintEvent*) {
    const DrawnBubbleFrame f = pixelFrame();
    QPainter painter(this);
    // Unscaled pictures already match the device pixels, so smoothing is needed just while the
    // cloud grows.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, f.cloudScale != 1);
    painter.translate(0, headroom - f.lift);
    painter.setOpacity(f.viewOpacity);
    if (const QImage* cloud = image(f.cloudClip, f.cloudFrame)) {
        painter.save();
        // setOpacity replaces the value and does not multiply, so the view's share is put in
        // again; restore brings back the plain view opacity for the tail.
        painter.setOpacity(f.viewOpacity * f.cloudOpacity);
        const QPointF centre = geometry_.cloud.center();
        painter.translate(centre);
        painter.scale(f.cloudScale, f.cloudScale);
        painter.translate(-centre);
        painter.drawImage(geometry_.cloud, *cloud);
        painter.restore();
    }
    if (const QImage* tail = f.tailVisible ? image(f.tailClip, f.tailFrame) : nullptr) {
        const QRectF box = geometry_.trail == BubbleTrail::aimed
                               ? QRectF(QPointF(tailLeft_, geometry_.tail.y()), geometry_.tailSize)
                               : geometry_.tail;
        painter.save();
        if (mirroredTail_) {
            // Flips about the tail's own centre: with the centre at 50, x = 40 lands on 60.
            // updateDrawnRegion mirrors the mask to match.
            painter.translate(box.center().x(), 0);
            painter.scale(-1, 1);
            painter.translate(-box.center().x(), 0);
        }
        painter.drawImage(box, *tail);
        painter.restore();
    }
}

}  // namespace whiskerly
