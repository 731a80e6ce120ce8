/*
 * Shows one picture chosen in a fixed order: scene art, then the named still, then the caller's
 * fallback. Showing the widget or changing its environment runs the lookup, which stores the
 * choice and clears the scaled copy; the next paint rebuilds that copy at device size. Hiding
 * drops everything but the caller's fallback, so a later show starts from the lookup again.
 */
#include "Theme/ArtSlot.h"

#include "Theme/ArtLibrary.h"
#include "Theme/Theme.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeEnvironment.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace whiskerly {

namespace {

QRectF fittedIn(const QRectF& box, const QSizeF& picture) {
    // A picture without area has no aspect ratio to keep, so it gets the whole box.
    if (picture.isEmpty()) return box;
    const QSizeF fitted = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

QSizeF pointSize(const QImage& image) { return image.deviceIndependentSize(); }

}  // namespace

ArtSlot::ArtSlot(QString name, QImage fallback, QSizeF size, std::optional<HomeScene> scene, Layout layout,
                 FallbackPlacement placement, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), fallback_(std::move(fallback)), size_(size), scene_(scene), layout_(layout),
      placement_(placement) {
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    if (layout_ == Layout::fixed) {
        setFixedSize(size_.toSize());
    } else {
        // The width is left to the layout, while the given height acts as a floor the card may
        // grow beyond.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        setMinimumHeight(qCeil(size_.height()));
    }
}

QSize ArtSlot::sizeHint() const { return size_.toSize(); }

QSize ArtSlot::minimumSizeHint() const {
    return layout_ == Layout::fixed ? size_.toSize() : QSize(0, qCeil(size_.height()));
}

QRectF ArtSlot::fixedFallbackRect(const QRectF& bounds, double height, const QSizeF& picture) {
    // The inset is taken from the height on all four sides. In a 100 by 100 slot it is 12, leaving
    // 76 by 76, so a 200 by 100 picture is drawn 76 by 38 with its top at 31.
    const double inset = height * fixedInset;
    return fittedIn(bounds.adjusted(inset, inset, -inset, -inset), picture);
}

void ArtSlot::resolve() {
    art_ = {};
    if (scene_) art_ = ArtLibrary::sceneImage(*scene_);
    if (art_.isNull()) art_ = ArtLibrary::still(name_, Theme::appearance(this));
    trimmedFallback_ = {};
    // The fallback is prepared only when both lookups gave nothing, so at most one of art_ and
    // trimmedFallback_ is set. Trimming applies to the fixed layout alone; a filled slot uses the
    // fallback uncropped whatever the placement.
    if (art_.isNull() && !fallback_.isNull())
        trimmedFallback_ = placement_ == FallbackPlacement::trimmedAndCentred && layout_ == Layout::fixed
                               ? ArtLibrary::trimmed(fallback_)
                               : fallback_;
    // The scaled copy may come from the previous picture, and paintEvent rebuilds it only when it
    // is null.
    scaled_ = {};
    update();
}

void ArtSlot::release() {
    art_ = {};
    trimmedFallback_ = {};
    scaled_ = {};
}

void ArtSlot::showEvent(QShowEvent* event) {
    // The window's hold on the library is set up before the lookup, because decoded pictures are
    // kept only while such a hold exists.
    ArtLibrary::holdWhileVisible(this);
    resolve();
    QWidget::showEvent(event);
}

void ArtSlot::hideEvent(QHideEvent* event) {
    release();
    QWidget::hideEvent(event);
}

void ArtSlot::resizeEvent(QResizeEvent* event) {
    // Only the scaled copy depends on the widget's size; the art itself stays and needs no new
    // lookup.
    scaled_ = {};
    QWidget::resizeEvent(event);
}

bool ArtSlot::event(QEvent* event) {
    // A hidden slot skips the change, since resolving would make it hold pixels again; the next
    // show looks up the current variant anyway.
    if (event->type() == ThemeEnvironment::changedEventType() && isVisible()) resolve();
    return QWidget::event(event);
}

void ArtSlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    const double ratio = devicePixelRatioF();
    QPainterPath card;
    card.addRoundedRect(bounds, cardRadius, cardRadius);

    if (layout_ == Layout::fixed) {
        if (!art_.isNull()) {
            const QRectF target = fittedIn(bounds, pointSize(art_));
            if (scaled_.isNull()) {
                // Scaled to device pixels, then marked with the ratio so that it draws at its size
                // in points: a 100 point target at ratio 2 becomes 200 pixels and still covers 100
                // points. Art returns before the card is filled, so its transparent parts show
                // what lies behind the slot.
                scaled_ = QPixmap::fromImage(art_.scaled((target.size() * ratio).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
                scaled_.setDevicePixelRatio(ratio);
            }
            painter.drawPixmap(target.topLeft(), scaled_);
            return;
        }
        painter.fillPath(card, Theme::card.resolve(this));
        if (!trimmedFallback_.isNull())
            painter.drawImage(fixedFallbackRect(bounds, size_.height(), pointSize(trimmedFallback_)), trimmedFallback_);
        return;
    }

    painter.fillPath(card, Theme::card.resolve(this));
    if (!art_.isNull()) {
        // Scaled to cover the card; what overflows is cut by its corners.
        const QSizeF cover = pointSize(art_).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        // Centring shares the overflow between opposite sides. A 200 by 100 picture in a 400 by
        // 100 card covers 400 by 200, so 50 points are cut above and below.
        const QRectF target(bounds.center() - QPointF(cover.width() / 2, cover.height() / 2), cover);
        if (scaled_.isNull()) {
            scaled_ = QPixmap::fromImage(art_.scaled((cover * ratio).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            scaled_.setDevicePixelRatio(ratio);
        }
        painter.setClipPath(card);
        painter.drawPixmap(target.topLeft(), scaled_);
        return;
    }
    if (!trimmedFallback_.isNull()) {
        const double h = size_.height();
        const double inset = h * filledInset;
        // The huge width leaves height as the only limit. With a given height of 100 the fallback
        // is 60 tall and sits 10 from the right and bottom edges, even when the card has grown
        // taller.
        const QSizeF picture = pointSize(trimmedFallback_).scaled(QSizeF(1e9, h * filledFallbackHeight), Qt::KeepAspectRatio);
        const QRectF target(QPointF(bounds.right() - inset - picture.width(), bounds.bottom() - inset - picture.height()), picture);
        painter.setClipPath(card);
        painter.drawImage(target, trimmedFallback_);
    }
}

}  // namespace whiskerly
