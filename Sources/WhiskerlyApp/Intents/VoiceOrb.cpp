#include "Intents/VoiceOrb.h"

#include "Theme/Symbol.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/WindowBackdrop.h"

#include <QConicalGradient>
#include <QTimer>
#include <QPainter>
#include <QWindow>
#include <array>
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
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
}

void VoiceOrb::setFramePresenter(FramePresenter presenter) { presenter_ = std::move(presenter); }

QSize VoiceOrb::sizeHint() const {
    const int side = int(std::ceil(size_)) + 2 * shadowMargin;
    return {side, side};
}

void VoiceOrb::advance() {
    index_ = (index_ + 1) % framesPerTurn;
    angle_ = index_ * degreesPerFrame;
    if (index_ == 0 && paintsOpaque()) renewBackdrop();
    if (presentDirectly()) return;
    update();
}

bool VoiceOrb::presentDirectly() {
    if (!presenter_ || !paintsOpaque() || !isVisible() || !backdropCurrent()) return false;
    if (!presentedWindow_.exposed(*this)) return false;
    const qreal ratio = devicePixelRatioF();
    prepareMask(ratio);
    if (mask_.isNull()) return false;
    const QImage& picture = presentedFrame(index_);
    const QPointF offset = QPointF(mapTo(window(), QPoint(0, 0))) * ratio;
    if (!presenter_(picture, picture.rect(), QPoint(int(std::lround(offset.x())), int(std::lround(offset.y())))))
        return false;
    toolkitBehind_ = true;
    ++framesPresented_;
    return true;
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
    if (turn == timer_.isActive()) return;
    if (turn)
        timer_.start();
    else
        timer_.stop();
}

}  // namespace whiskerly
