/*
 * Paints the home page's scene picture from a cached, fully composed pixmap. setScene() loads the
 * picture and may start a fade; paintEvent() gets the pixmap from composed(), which calls
 * compose() again only when the pixmap is missing or its key no longer matches. During a fade
 * previous_ holds the old scene's pixmap and fadeValue_ runs from 0 to 1, and stopFade() brings
 * both back to rest.
 */
#include "MainWindow/HomeSceneView.h"

#include "Theme/ArtLibrary.h"
#include "Theme/Theme.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeEnvironment.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace whiskerly {

HomeSceneView::HomeSceneView(QWidget* parent) : QWidget(parent) {
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

// A picture of 1600 by 900 gives about 1.78.
std::optional<double> HomeSceneView::aspect() const {
    if (image_.isNull() || image_.height() <= 0) return std::nullopt;
    return double(image_.width()) / double(image_.height());
}

bool HomeSceneView::setScene(HomeScene scene) {
    if (scene_ == scene) return hasArt();
    // Taken before scene_ and image_ change, because composed() reads both. The copy shares its
    // pixels, so it survives the reset of pixmap_ below.
    QPixmap old = hasArt() && !size().isEmpty() ? composed() : QPixmap();
    scene_ = scene;
    image_ = ArtLibrary::sceneImage(scene);
    pixmap_ = QPixmap();
    // Has to come before previous_ is set, since stopFade() clears it. When a third scene arrives
    // in mid-fade, the new fade starts from the second scene at full strength.
    stopFade();
    if (!old.isNull() && hasArt() && !ThemeEnvironment::reducesMotion(this) && isVisible()) {
        previous_ = old;
        fadeValue_ = 0;
        fade_ = new QVariantAnimation(this);
        fade_->setStartValue(0.0);
        fade_->setEndValue(1.0);
        fade_->setDuration(fadeMs);
        fade_->setEasingCurve(QEasingCurve::InOutQuad);
        connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            fadeValue_ = v.toDouble();
            update();
        });
        connect(fade_, &QVariantAnimation::finished, this, [this] { stopFade(); });
        fade_->start();
    }
    update();
    return hasArt();
}

void HomeSceneView::stopFade() {
    if (fade_) {
        // Disconnected first, so no further signal from this animation reaches the view.
        // deleteLater() is needed because this also runs from the animation's own finished signal.
        fade_->disconnect(this);
        fade_->stop();
        fade_->deleteLater();
        fade_ = nullptr;
    }
    previous_ = QPixmap();
    fadeValue_ = 1;
    update();
}

HomeSceneView::Key HomeSceneView::currentKey() const {
    return {size(), devicePixelRatioF(), ThemeEnvironment::isDark(this), scene_};
}

QImage HomeSceneView::compose(const QImage& image, QSize size, double ratio, bool dark, bool night,
                              const QColor& backgroundTop) {
    // All drawing below is in device pixels: 400 by 300 at a ratio of 1.5 makes an image of 600 by
    // 450.
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (image.isNull() || pixels.isEmpty()) return out;
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaled to fill, centred, clipped.
    const QSizeF source = QSizeF(image.size());
    // The larger factor covers the whole area and the overflow is cut evenly. A picture of 1600 by
    // 900 in 800 by 600 has factors 0.5 and 0.667; it is drawn about 1067 wide and starts at x
    // -133.
    const double scale = std::max(pixels.width() / source.width(), pixels.height() / source.height());
    const QSizeF drawn = source * scale;
    const QRectF target((pixels.width() - drawn.width()) / 2, (pixels.height() - drawn.height()) / 2, drawn.width(),
                        drawn.height());
    p.drawImage(target, image);
    const QRectF all(QPointF(0, 0), QSizeF(pixels));
    if (dark && !night) p.fillRect(all, QColor(0, 0, 0, qRound(255 * dimOpacity)));
    QLinearGradient top(QPointF(0, 0), QPointF(0, pixels.height() * 0.35));
    QColor from = backgroundTop;
    from.setAlphaF(float(topGradientOpacity));
    QColor to = backgroundTop;
    to.setAlphaF(0);
    top.setColorAt(0, from);
    top.setColorAt(1, to);
    p.fillRect(all, top);
    // The two fades: towards both sides, and towards the lower part.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    // DestinationIn multiplies what is already painted by the gradient's alpha, so black here just
    // means keep. The two passes multiply as well: at 5 % of the width and 9 % of the height, 0.5
    // times 0.5 leaves a quarter. They come last so that the dimming and the top gradient fade out
    // with the picture.
    QLinearGradient across(QPointF(0, 0), QPointF(pixels.width(), 0));
    across.setColorAt(0, Qt::transparent);
    across.setColorAt(0.1, Qt::black);
    across.setColorAt(0.9, Qt::black);
    across.setColorAt(1, Qt::transparent);
    p.fillRect(all, across);
    QLinearGradient down(QPointF(0, 0), QPointF(0, pixels.height()));
    down.setColorAt(0, Qt::transparent);
    down.setColorAt(0.18, Qt::black);
    down.setColorAt(0.6, Qt::black);
    down.setColorAt(1, Qt::transparent);
    p.fillRect(all, down);
    p.end();
    // Set after painting, because a painter on an image with a ratio would scale the pixel
    // coordinates used above.
    out.setDevicePixelRatio(ratio);
    return out;
}

const QPixmap& HomeSceneView::composed() {
    const Key key = currentKey();
    if (pixmap_.isNull() || !(key == key_)) {
        key_ = key;
        const bool night = scene_ && HomeScenes::isNight(*scene_);
        pixmap_ = QPixmap::fromImage(compose(image_, size(), key.ratio, key.dark, night,
                                             Theme::backgroundTop.resolve(this)));
        ++compositions_;
    }
    return pixmap_;
}

void HomeSceneView::paintEvent(QPaintEvent* event) {
    if (!hasArt() || width() <= 0 || height() <= 0) return;
    QPainter painter(this);
    const QPixmap& current = composed();
    // Copy only the asked-for rectangle.
    const QRect r = event->rect();
    const double ratio = current.devicePixelRatio();
    // The source rectangle of drawPixmap() is in the pixmap's own pixels: at a ratio of 2, a
    // rectangle at 10, 20 of 30 by 40 is read from 20, 40 as 60 by 80.
    const QRectF source(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
    if (!previous_.isNull() && fadeValue_ < 1) {
        // After a resize in mid-fade the old pixmap no longer lines up with the new one, so it is
        // left out and the new picture fades in alone.
        if (previous_.size() == current.size()) {
            painter.setOpacity(1 - fadeValue_);
            painter.drawPixmap(QRectF(r), previous_, source);
        }
        painter.setOpacity(fadeValue_);
    }
    painter.drawPixmap(QRectF(r), current, source);
}

bool HomeSceneView::event(QEvent* event) {
    // A new appearance composes anew on the next paint.
    if (event->type() == ThemeEnvironment::changedEventType()) update();
    return QWidget::event(event);
}

}  // namespace whiskerly
