/*
 * Plays a decoded frame sequence over a still ArtSlot that stands in whenever animation is not
 * possible. Showing the widget loads the frames through arrange() and starts playback; hiding it
 * drops them and gives them back to ArtLibrary. While playing, the timer calls tick(), which
 * derives the frame from the clock, and paintEvent() draws that frame from a cache of scaled
 * pixmaps. frames_ and scaled_ run in parallel and are refilled or cleared together.
 */
#include "Theme/AnimatedArtSlot.h"

#include "Platform/Clock.h"
#include "Theme/ArtLibrary.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeEnvironment.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

namespace whiskerly {

AnimatedArtSlot::AnimatedArtSlot(QString name, QImage fallback, QSizeF size, double fps, int passes,
                                 ArtSlot::FallbackPlacement placement, QWidget* parent, const Clock* clock)
    : QWidget(parent), name_(std::move(name)), size_(size), fps_(fps), passes_(passes), clock_(clock) {
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    if (!clock_) {
        ownClock_ = std::make_unique<SteadyClock>();
        clock_ = ownClock_.get();
    }
    setFixedSize(size_.toSize());
    // Hovering counts over the whole rectangle, transparent parts too.
    setAttribute(Qt::WA_Hover);
    still_ = new ArtSlot(name_, std::move(fallback), size_, std::nullopt, ArtSlot::Layout::fixed, placement, this);
    still_->move(0, 0);
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &AnimatedArtSlot::tick);
    arrange();
}

AnimatedArtSlot::~AnimatedArtSlot() {
    // The slot's own copies have to go first: ArtLibrary keeps a sequence whose frames are still
    // shared with somebody.
    frames_.clear();
    ArtLibrary::releaseFrames(name_);
}

QSize AnimatedArtSlot::sizeHint() const { return size_.toSize(); }

double AnimatedArtSlot::now() const { return clock_->now().secondsSinceReferenceDate; }

bool AnimatedArtSlot::isTimerActive() const { return timer_->isActive(); }

bool AnimatedArtSlot::isAnimated() const {
    // NaN fails every comparison, so it takes the still too.
    return !frames_.empty() && fps_ > 0 && std::isfinite(fps_) && !ThemeEnvironment::reducesMotion(this);
}

void AnimatedArtSlot::arrange() {
    frames_ = ArtLibrary::frames(name_);
    scaled_.assign(frames_.size(), QPixmap());
    const bool animated = isAnimated();
    still_->setVisible(!animated);
    // A playback already running is left alone if the slot is still animated after the reload.
    if (!animated) stopPlayback();
    update();
}

void AnimatedArtSlot::startPlayback() {
    if (!isAnimated() || !isVisible()) return;
    // playID_ counts restarts by hovering. Until the first one a start plays all passes; after it,
    // each start plays one.
    const int passes = playID_ == 0 ? passes_ : 1;
    const double cycle = double(frames_.size()) / fps_;
    startedAt_ = now();
    // With 12 frames at 8 per second a pass lasts 1.5 s, so three passes end 4.5 s after the
    // start. A pass count below one is taken as one.
    endsAt_ = startedAt_ + cycle * std::max(1, passes);
    playing_ = true;
    shownFrame_ = 0;
    // At 8 frames per second this gives 125 ms. The lower bound of 1 ms matters for very high
    // rates, which would round to 0.
    timer_->start(std::max(1, int(std::lround(1000.0 / fps_))));
    update();
}

void AnimatedArtSlot::stopPlayback() {
    timer_->stop();
    playing_ = false;
    if (shownFrame_ != 0) {
        shownFrame_ = 0;
        update();
    }
}

void AnimatedArtSlot::tick() {
    if (!playing_) return;
    const double t = now();
    if (t >= endsAt_) {
        if (hovering_) {
            // One more pass while the pointer rests here.
            endsAt_ = t + double(frames_.size()) / fps_;
        } else {
            stopPlayback();
            return;
        }
    }
    // The frame follows from elapsed time and not from counted ticks, so a late timer skips frames
    // instead of slowing the animation. With 12 frames at 8 per second, 1.6 s gives floor(12.8) =
    // 12, which wraps to frame 0.
    const double elapsed = std::max(0.0, t - startedAt_);
    const int index = int(std::fmod(std::floor(elapsed * fps_), double(frames_.size())));
    if (index != shownFrame_) {
        shownFrame_ = index;
        update();
    }
}

void AnimatedArtSlot::showEvent(QShowEvent* event) {
    // The window is registered before arrange() loads anything, so that the library knows who uses
    // the frames.
    ArtLibrary::holdWhileVisible(this);
    QWidget::showEvent(event);
    arrange();
    startPlayback();
}

void AnimatedArtSlot::hideEvent(QHideEvent* event) {
    // Going away ends the run; shown again it plays once more (all passes if it never finished one).
    timer_->stop();
    playing_ = false;
    shownFrame_ = 0;
    frames_.clear();
    scaled_.clear();
    // A page stays built while hidden: its frames are decoded again when it shows.
    ArtLibrary::releaseFrames(name_);
    QWidget::hideEvent(event);
}

void AnimatedArtSlot::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    if (!playing_ && isAnimated()) {
        ++playID_;
        startPlayback();
    }
    QWidget::enterEvent(event);
}

void AnimatedArtSlot::leaveEvent(QEvent* event) {
    hovering_ = false;
    QWidget::leaveEvent(event);
}

bool AnimatedArtSlot::event(QEvent* event) {
    if (event->type() == ThemeEnvironment::changedEventType() && isVisible()) {
        const bool was = isAnimated();
        arrange();
        // Playback starts here only when the change made animation possible, such as Reduce Motion
        // being turned off. A slot that was animated before is not restarted.
        if (!was && isAnimated()) startPlayback();
    }
    return QWidget::event(event);
}

void AnimatedArtSlot::paintEvent(QPaintEvent*) {
    if (!isAnimated() || frames_.empty()) return;
    const int index = playing_ ? shownFrame_ : 0;
    const QImage& frame = frames_[size_t(index)];
    const QSizeF fitted = frame.deviceIndependentSize().scaled(size_, Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    QPixmap& scaled = scaled_[size_t(index)];
    const double ratio = devicePixelRatioF();
    // Smooth scaling is costly, so each frame is scaled once, at device resolution, and kept until
    // arrange() or hiding empties the cache.
    if (scaled.isNull()) {
        scaled = QPixmap::fromImage(frame.scaled((fitted * ratio).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        scaled.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawPixmap(target.topLeft(), scaled);
}

}  // namespace whiskerly
