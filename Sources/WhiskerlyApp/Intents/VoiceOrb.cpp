#include "Intents/VoiceOrb.h"

#include "Theme/Symbol.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/WindowBackdrop.h"

#include <QConicalGradient>
#include <QTimer>
#include <QPainter>
#include <QRegion>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace whiskerly {

namespace {

// Pink, violet, blue, teal and the pink again, so that the ring closes without a seam.
constexpr std::array<QRgb, 5> orbColors{0xFFFF4FA3, 0xFF9B5CFF, 0xFF3D8BFF, 0xFF2FD5C9, 0xFFFF4FA3};
constexpr QRgb orbShadowColor = 0x9B5CFF;
constexpr double orbShadowOpacity = 0.45;

// A cheap blur for the shadow: a few box passes over the alpha channel, made once per size.
QImage blurredAlpha(const QImage& source, int radius) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    std::vector<int> alpha(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) alpha[std::size_t(y) * width + x] = qAlpha(image.pixel(x, y));
    std::vector<int> scratch(alpha.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int sum = 0, count = 0;
                for (int dx = -radius; dx <= radius; ++dx)
                    if (x + dx >= 0 && x + dx < width) sum += alpha[std::size_t(y) * width + x + dx], ++count;
                scratch[std::size_t(y) * width + x] = sum / count;
            }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int sum = 0, count = 0;
                for (int dy = -radius; dy <= radius; ++dy)
                    if (y + dy >= 0 && y + dy < height) sum += scratch[std::size_t(y + dy) * width + x], ++count;
                alpha[std::size_t(y) * width + x] = sum / count;
            }
    }
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    const QColor tint(orbShadowColor);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int a = int(alpha[std::size_t(y) * width + x] * orbShadowOpacity);
            out.setPixel(x, y, qPremultiply(qRgba(tint.red(), tint.green(), tint.blue(), a)));
        }
    out.setDevicePixelRatio(source.devicePixelRatio());
    return out;
}

}  // namespace

VoiceOrb::VoiceOrb(double size, QWidget* parent) : QWidget(parent), size_(size) {
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    timer_.setTimerType(Qt::CoarseTimer);
    timer_.setInterval(1000 / framesPerSecond);
    connect(&timer_, &QTimer::timeout, this, &VoiceOrb::advance);
}

VoiceOrb::~VoiceOrb() {
    if (player_) player_->stop();
    watchHolders(false);
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
}

void VoiceOrb::setFramePresenter(FramePresenter presenter) {
    takeBackFrames();
    presenter_ = std::move(presenter);
}

void VoiceOrb::setFramePlayer(std::unique_ptr<FramePlayer> player) {
    takeBackFrames();
    player_ = std::move(player);
    if (!player_) return;
    // From the player's thread, while the orb still holds the player (its stop waits for the
    // call): the orb presents its frames itself from then on.
    player_->onRefused = [this] {
        QMetaObject::invokeMethod(this, [this] { setFramePlayer(nullptr); }, Qt::QueuedConnection);
    };
}

QSize VoiceOrb::sizeHint() const {
    const int side = int(std::ceil(size_)) + 2 * shadowMargin;
    return {side, side};
}

void VoiceOrb::advance() {
    // At the end of a handed-off turn this finds its last frame on screen.
    takeBackFrames();
    index_ = (index_ + 1) % framesPerTurn;
    angle_ = index_ * degreesPerFrame;
    if (index_ == 0 && paintsOpaque()) renewBackdrop();
    if (presentDirectly()) {
        handOffTurn();
        return;
    }
    update();
}

QPoint VoiceOrb::presentedAt() const {
    const QPointF offset = QPointF(mapTo(window(), QPoint(0, 0))) * devicePixelRatioF();
    return {int(std::lround(offset.x())), int(std::lround(offset.y()))};
}

bool VoiceOrb::presentDirectly() {
    if (!presenter_ || !paintsOpaque() || !isVisible() || !backdropCurrent()) return false;
    if (!presentedWindow_.exposed(*this)) return false;
    // Partly scrolled out or covered: only Qt clips the frame to what shows.
    if (visibleRegion() != QRegion(rect())) return false;
    prepareMask(devicePixelRatioF());
    if (mask_.isNull()) return false;
    const QImage& picture = presentedFrame(index_);
    if (!presenter_(picture, picture.rect(), presentedAt())) return false;
    toolkitBehind_ = true;
    ++framesPresented_;
    return true;
}

bool VoiceOrb::handOffTurn() {
    if (!player_ || !timer_.isActive()) return false;
    // The frames left of this turn, the one on screen first; the turn's end checks the backdrop.
    const int remaining = framesPerTurn - index_;
    if (remaining < 3) return false;
    FrameTimeline timeline;
    timeline.window = window()->internalWinId();
    timeline.at = presentedAt();
    timeline.pictures.reserve(framesPerTurn);
    for (int i = 0; i < framesPerTurn; ++i) timeline.pictures.push_back(presentedFrame(i));
    const QRect whole = timeline.pictures.front().rect();
    for (int k = 0; k < remaining; ++k)
        timeline.frames.push_back({double(k) / framesPerSecond, std::size_t(index_ + k), whole});
    timeline.end = double(remaining) / framesPerSecond;
    const auto now = FramePlayer::Clock::now();
    if (!player_->play(std::move(timeline), now)) return false;
    offThread_ = true;
    handedOffAt_ = index_;
    handedOffWhen_ = now;
    ++turnsHandedOff_;
    watchHolders(true);
    // Asleep until the turn's end; a coarse timer could wake a quarter of a second off.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.start(int(std::lround(remaining * 1000.0 / framesPerSecond)));
    return true;
}

void VoiceOrb::takeBackFrames() {
    if (!offThread_) return;
    offThread_ = false;
    if (player_) player_->stop();
    watchHolders(false);
    const double elapsed = std::chrono::duration<double>(FramePlayer::Clock::now() - handedOffWhen_).count();
    index_ = std::min(framesPerTurn - 1, handedOffAt_ + int(std::floor(elapsed * framesPerSecond + 1e-6)));
    angle_ = index_ * degreesPerFrame;
    timer_.setTimerType(Qt::CoarseTimer);
    if (timer_.isActive())
        timer_.start(1000 / framesPerSecond);
    else
        timer_.setInterval(1000 / framesPerSecond);
}

void VoiceOrb::watchHolders(bool on) {
    for (const auto& holder : holders_)
        if (holder) holder->removeEventFilter(this);
    holders_.clear();
    if (!on) return;
    // A scroll or a new layout moves a holder, not the orb: the player's place would be stale.
    for (QWidget* w = parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        w->installEventFilter(this);
        holders_.emplace_back(w);
    }
}

const QImage& VoiceOrb::presentedFrame(int index) {
    if (presentedFrames_.size() != std::size_t(framesPerTurn)) presentedFrames_.assign(framesPerTurn, QImage());
    QImage& kept = presentedFrames_[std::size_t(index)];
    if (!kept.isNull()) return kept;
    // What paintEvent would put in Qt's copy: the backdrop, the frame over it.
    kept = backdrop_.copy();
    kept.setDevicePixelRatio(backdrop_.devicePixelRatio());
    {
        QPainter painter(&kept);
        painter.drawImage(QPointF(0, 0), frame(index));
    }
    ++framesComposed_;
    return kept;
}

bool VoiceOrb::backdropCurrent() const {
    const QWidget* top = window();
    return !backdrop_.isNull() && backdrop_.devicePixelRatio() == devicePixelRatioF() &&
           backdrop_.size() == (QSizeF(size()) * devicePixelRatioF()).toSize() &&
           mapTo(top, QPoint(0, 0)) == backdropAt_ && top->size() == backdropWindowSize_;
}

void VoiceOrb::invalidateBackdrop() {
    takeBackFrames();
    backdrop_ = QImage();
    presentedFrames_.clear();
    if (paintsOpaque()) {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        update();
    }
}

void VoiceOrb::scheduleBackdrop() {
    if (scheduled_) return;
    scheduled_ = true;
    // Made outside any paint: rendering the window from inside one would nest paints.
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        makeBackdrop();
    });
}

QImage VoiceOrb::captureBackdrop() {
    ++backdropsMade_;
    return WindowBackdrop::under(*this, capturing_);
}

void VoiceOrb::renewBackdrop() {
    if (!backdropCurrent() || window() == this) {
        invalidateBackdrop();
        return;
    }
    // Copied again without a repaint through Qt; the same picture keeps the frames made over it.
    QImage image = captureBackdrop();
    if (image == backdrop_) return;
    backdrop_ = std::move(image);
    presentedFrames_.clear();
    update();
}

void VoiceOrb::makeBackdrop() {
    if (!isVisible() || width() <= 0 || height() <= 0 || backdropCurrent()) return;
    QWidget* top = window();
    if (top == this) return;
    const QPoint at = mapTo(top, QPoint(0, 0));
    backdrop_ = captureBackdrop();
    presentedFrames_.clear();
    backdropAt_ = at;
    backdropWindowSize_ = top->size();
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void VoiceOrb::prepareMask(double devicePixelRatio) {
    if (!mask_.isNull() && maskRatio_ == devicePixelRatio) return;
    maskRatio_ = devicePixelRatio;
    const QPixmap glyph = Symbol::pixmap(QStringLiteral("mic.fill"), size_, Qt::black, devicePixelRatio);
    // Kept as plain pixels; only the finished frames carry the screen's ratio.
    mask_ = glyph.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (mask_.isNull()) return;
    mask_.setDevicePixelRatio(1);
    const int margin = int(std::ceil(shadowMargin * devicePixelRatio));
    QImage padded(mask_.width() + 2 * margin, mask_.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    padded.fill(Qt::transparent);
    {
        QPainter painter(&padded);
        painter.drawImage(margin, margin, mask_);
    }
    shadow_ = blurredAlpha(padded, std::max(1, int(std::lround(1.5 * devicePixelRatio))));
    frames_.assign(framesPerTurn, QImage());
    presentedFrames_.clear();
}

const QImage& VoiceOrb::frame(int index) {
    QImage& cached = frames_[std::size_t(index)];
    if (!cached.isNull()) return cached;
    // The shadow first, then the ring seen through the glyph; the ring turns, the glyph stays.
    cached = QImage(shadow_.size(), QImage::Format_ARGB32_Premultiplied);
    cached.fill(Qt::transparent);
    QImage ring(mask_.size(), QImage::Format_ARGB32_Premultiplied);
    ring.fill(Qt::transparent);
    {
        QPainter painter(&ring);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(ring.width() / 2.0, ring.height() / 2.0);
        painter.rotate(index * degreesPerFrame);
        // Clockwise from three o'clock, as the colours are listed.
        QConicalGradient gradient(QPointF(0, 0), 0);
        for (std::size_t i = 0; i < orbColors.size(); ++i)
            gradient.setColorAt(1.0 - double(i) / double(orbColors.size() - 1), QColor::fromRgba(orbColors[i]));
        const double radius = 0.8 * ring.width();
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(QPointF(0, 0), radius, radius);
        painter.resetTransform();
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, mask_);
    }
    {
        QPainter painter(&cached);
        painter.drawImage(0, 0, shadow_);
        const int margin = (shadow_.width() - mask_.width()) / 2;
        painter.drawImage(margin, margin, ring);
    }
    cached.setDevicePixelRatio(maskRatio_);
    return cached;
}

void VoiceOrb::paintEvent(QPaintEvent*) {
    // What Qt paints now must not be drawn over by the player.
    takeBackFrames();
    // The copy of the backdrop leaves the orb out.
    if (capturing_) return;
    if (paintsOpaque() && !backdropCurrent()) {
        // Nothing was painted under the orb: paint it again over its parents.
        invalidateBackdrop();
        return;
    }
    prepareMask(devicePixelRatioF());
    QPainter painter(this);
    if (paintsOpaque()) painter.drawImage(QPointF(0, 0), backdrop_);
    else scheduleBackdrop();
    if (!mask_.isNull()) painter.drawImage(QPointF(0, 0), frame(index_));
}

void VoiceOrb::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchWindow();
    updateTurning();
}

void VoiceOrb::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateTurning();
}

bool VoiceOrb::event(QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::WindowDeactivate || type == QEvent::ActivationChange) takeBackFrames();
    if (type == ThemeEnvironment::changedEventType() || type == QEvent::ParentChange) {
        watchWindow();
        updateTurning();
    }
    if (type == ThemeEnvironment::changedEventType() || type == QEvent::Resize || type == QEvent::Move ||
        type == QEvent::Show || type == QEvent::ParentChange || type == QEvent::PaletteChange ||
        type == QEvent::StyleChange)
        invalidateBackdrop();
    return QWidget::event(event);
}

bool VoiceOrb::eventFilter(QObject* watched, QEvent* event) {
    // Marked dirty before Qt answers the expose, so that it flushes the frame on screen rather
    // than its older copy.
    if (presentedWindow_.is(watched) && event->type() == QEvent::Expose) takeBackFrames();
    if (offThread_ && watched != watchedWindow_ && watched->isWidgetType() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Hide ||
         event->type() == QEvent::ParentChange))
        takeBackFrames();
    if (watched == watchedWindow_ && event->type() == QEvent::WindowDeactivate) takeBackFrames();
    if (presentedWindow_.is(watched) && event->type() == QEvent::Expose && toolkitBehind_ && isVisible()) {
        toolkitBehind_ = false;
        update();
    }
    if (watched == watchedWindow_ && (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Hide ||
                                      event->type() == QEvent::Show))
        updateTurning();
    // The window's gradient spans the whole window: a new size is a new backdrop.
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) invalidateBackdrop();
    return QWidget::eventFilter(watched, event);
}

void VoiceOrb::watchWindow() {
    QWidget* top = window();
    if (top == watchedWindow_) return;
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = top != this ? top : nullptr;
    if (watchedWindow_) watchedWindow_->installEventFilter(this);
}

void VoiceOrb::updateTurning() {
    const QWidget* top = window();
    const bool onScreen = isVisible() && !(top->windowState() & Qt::WindowMinimized);
    const bool turn = onScreen && !ThemeEnvironment::reducesMotion(this);
    if (!turn) takeBackFrames();
    if (turn == timer_.isActive()) return;
    if (turn)
        timer_.start();
    else
        timer_.stop();
}

}  // namespace whiskerly
