/*
 * Shows a page's picture in one of two ways, chosen once in the constructor. With frames, a child
 * slot does the drawing and the still path is left idle. Without them, resolveStill() loads the
 * image for the current appearance and fixes the widget's size to it. That still is loaded again
 * at each show and at a theme change while visible, and dropped on hide.
 */
#include "Theme/PageArt.h"

#include "Theme/AnimatedArtSlot.h"
#include "Theme/ArtLibrary.h"
#include "Theme/Theme.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeEnvironment.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

namespace whiskerly {

PageArt::PageArt(QString name, double maxHeight, double fps, QWidget* parent, const Clock* clock)
    : QWidget(parent), name_(std::move(name)), maxHeight_(maxHeight) {
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QImage still = ArtLibrary::still(name_, Theme::appearance(this));
    const std::vector<QImage> frames = ArtLibrary::frames(name_);
    const QSizeF first = frames.empty() ? QSizeF() : frames.front().deviceIndependentSize();
    // False both without frames and for a null first frame, which also keeps the division below
    // from dividing by zero.
    if (first.height() > 0) {
        const double h = std::min(first.height(), maxHeight_);
        // Keeps the proportions: a 200 × 100 frame with a maximum height of 80 gives 160 × 80.
        const QSizeF size(h * first.width() / first.height(), h);
        animation_ = new AnimatedArtSlot(name_, still, size, fps, 2, ArtSlot::FallbackPlacement::asIs, this, clock);
        layout->addWidget(animation_, 0, Qt::AlignCenter);
        setFixedSize(animation_->size());
        return;
    }
    resolveStill();
}

void PageArt::resolveStill() {
    if (animation_) return;
    still_ = ArtLibrary::still(name_, Theme::appearance(this));
    if (still_.isNull()) {
        stillSize_ = {};
        // A zero fixed size makes the missing picture take no room.
        setFixedSize(0, 0);
        return;
    }
    const QSizeF natural = still_.deviceIndependentSize();
    // The huge width leaves height as the binding limit, so 300 × 200 with a maximum of 100
    // becomes 150 × 100. Smaller art is not enlarged.
    stillSize_ = natural.height() > maxHeight_ ? natural.scaled(QSizeF(1e9, maxHeight_), Qt::KeepAspectRatio) : natural;
    // Rounded up so that a fractional size is not cut off at the edge.
    setFixedSize(qCeil(stillSize_.width()), qCeil(stillSize_.height()));
    update();
}

QSize PageArt::sizeHint() const { return size(); }

void PageArt::showEvent(QShowEvent* event) {
    ArtLibrary::holdWhileVisible(this);
    resolveStill();
    QWidget::showEvent(event);
}

void PageArt::hideEvent(QHideEvent* event) {
    // Lets go of the pixels while hidden; the fixed size stays, and showEvent() loads the image
    // again.
    still_ = {};
    QWidget::hideEvent(event);
}

bool PageArt::event(QEvent* event) {
    // A hidden widget can skip the change because its next show resolves the still anyway.
    if (event->type() == ThemeEnvironment::changedEventType() && isVisible()) resolveStill();
    return QWidget::event(event);
}

void PageArt::paintEvent(QPaintEvent*) {
    if (animation_ || still_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), stillSize_), still_);
}

}  // namespace whiskerly
