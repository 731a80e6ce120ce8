#include "Desktop/PuffEffect.h"

#include "Desktop/OverlayWindow.h"

#include <QPainter>
#include <cmath>
#include <utility>

namespace whiskerly {

namespace {

// Shows one frame of the cloud, scaled to fit, at the window's alpha.
class PuffFrameView final : public QWidget {
public:
    explicit PuffFrameView(OverlayWindow& window) : window_(window) {
        setAttribute(Qt::WA_TranslucentBackground);
        connect(&window_, &OverlayWindow::alphaChanged, this, [this] { update(); });
    }
    void setFrame(const SpriteImage* frame) {
        frame_ = frame;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!frame_ || frame_->isNull()) return;
        QPainter painter(this);
        painter.setOpacity(window_.alpha());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QSizeF fitted = QSizeF(frame_->wholeSize()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF whole((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                           fitted.height());
        painter.drawImage(frame_->placedIn(whole), *frame_);
    }

private:
    OverlayWindow& window_;
    const SpriteImage* frame_ = nullptr;
};

}  // namespace

PuffEffect::PuffEffect(OverlayWindowing* windowing, std::shared_ptr<const PuffFrames> frames, TimerFactory makeTimer)
    : windowing_(windowing), frames_(std::move(frames)), makeTimer_(std::move(makeTimer)) {
    if (!makeTimer_) makeTimer_ = [] { return std::make_unique<QtCoordinatorTimer>(); };
}

PuffEffect::~PuffEffect() {
    *alive_ = false;
    delete window_.data();
}

QRectF PuffEffect::cloudFrame(const QRectF& over, QSize firstFrame) {
    const double w = over.width() * 1.05;
    const double imageWidth = firstFrame.width() <= 1 ? 1.0 : double(firstFrame.width());
    const double h = w * firstFrame.height() / imageWidth;
    // Qt counts downwards: the cloud's bottom sits above the rectangle's.
    const double bottom = over.y() + over.height() - over.width() * 0.04;
    return QRectF(over.center().x() - w / 2, bottom - h, w, h);
}

void PuffEffect::play(const QRect& over, OverlayWindow& cat, std::function<void()> atPeak,
                      std::function<void()> atEnd) {
    // A step of the finished cloud may start a cloud of its own (a hop's entrance at its
    // peak): that one is finished too, its steps run, rather than taken over by this one.
    do finish();
    while (running_);
    if (!hasFrames()) {
        if (atPeak) atPeak();
        if (atEnd) atEnd();
        return;
    }
    const unsigned generation = ++generation_;
    pendingPeak_ = std::move(atPeak);
    pendingEnd_ = std::move(atEnd);
    running_ = true;
    index_ = 0;
    if (!window_) {
        auto* window = new OverlayWindow(OverlayRole::effect, windowing_);
        window->setContent(new PuffFrameView(*window));
        window_ = window;
    }
    window_->stackAbove(&cat);
    const auto& frames = frames_->frames();
    // Rounded edge by edge keeps the cloud's width (a 147-point cloud stays 147 wide).
    const QRectF cloud = cloudFrame(QRectF(over), frames.front().wholeSize());
    window_->setGeometry(int(std::lround(cloud.x())), int(std::lround(cloud.y())), int(std::lround(cloud.width())),
                         int(std::lround(cloud.height())));
    static_cast<PuffFrameView*>(window_->content())->setFrame(&frames.front());
    window_->show();
    if (soundOn && playSound) playSound();
    if (generation != generation_) return;  // the sound's owner started or ended a cloud
    timer_ = makeTimer_();
    std::weak_ptr<bool> alive = alive_;
    timer_->start(frameInterval, 0, true, [this, alive] {
        if (alive.lock()) tick();
    });
}

void PuffEffect::tick() {
    if (!running_) return;
    const unsigned generation = generation_;
    ++index_;
    if (index_ == peakFrame) {
        if (auto peak = std::exchange(pendingPeak_, {})) peak();
        // The peak step may have finished this cloud or started another.
        if (generation != generation_ || !running_) return;
    }
    const auto& frames = frames_->frames();
    if (index_ < int(frames.size())) {
        if (window_) static_cast<PuffFrameView*>(window_->content())->setFrame(&frames[std::size_t(index_)]);
        return;
    }
    finish();
}

void PuffEffect::finish() {
    // The timer may be the caller: stopped here, released by the next cloud or the destructor.
    if (timer_) timer_->stop();
    if (!running_) return;
    running_ = false;
    const unsigned generation = ++generation_;
    // Both taken first: a peak step that starts a new cloud must not swap this one's end.
    auto peak = std::exchange(pendingPeak_, {});
    auto end = std::exchange(pendingEnd_, {});
    if (peak) peak();
    // A peak step that started a new cloud keeps its window.
    if (generation == generation_ && window_) window_->hide();
    if (end) end();
}

}  // namespace whiskerly
