/*
 * Shows a widget in a popup under an anchor and draws the card and its arrow as one outline.
 * present() sizes the popup, has place() compute the frame and the arrow's tip, and stores both;
 * paintEvent() then draws the arrow from the stored placement. Escape closes the popup from the
 * key handler, and onClosed is run from hideEvent().
 */
#include "Theme/ArrowPopover.h"

#include "Theme/Theme.h"
#include "Theme/ThemeEnvironment.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace whiskerly {

// The anchor is also the parent, so the popover is deleted with it and anchor_ stays valid for the
// popover's lifetime.
ArrowPopover::ArrowPopover(QWidget* anchor, QWidget* content)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), anchor_(anchor) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    // The top margin keeps the content out of the strip where the arrow is drawn.
    column->setContentsMargins(0, arrowHeight, 0, 0);
    column->addWidget(content);
    // The page's appearance, which a separate window does not inherit.
    ThemeEnvironment::set(this, ThemeEnvironment::appearance, ThemeEnvironment::value(anchor, ThemeEnvironment::appearance));
}

ArrowPopover::Placement ArrowPopover::place(QRect anchorGlobal, QSize size, QRect available) {
    // QRect::bottom() is the last row inside the rectangle, so one more gives the row just below
    // the anchor.
    const QPoint tip(anchorGlobal.left() + anchorGlobal.width() / 2, anchorGlobal.bottom() + 1);
    int x = tip.x() - size.width() / 2;
    int y = tip.y();
    if (!available.isEmpty()) {
        // std::clamp needs an upper bound no smaller than the lower one, which std::max ensures. A
        // popover wider than the area therefore starts at its left edge.
        x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - size.width()));
        y = std::clamp(y, available.top(), std::max(available.top(), available.bottom() + 1 - size.height()));
    }
    const QRect frame(QPoint(x, y), size);
    // The arrow stays on the popover, clear of the rounded corners.
    const int arrowX = std::clamp(tip.x() - x, radius + arrowHalfWidth, std::max(radius + arrowHalfWidth,
                                                                                 size.width() - radius - arrowHalfWidth));
    // Example: an anchor at x 0, 40 wide, has its tip at x 20. A popover 200 wide would start at
    // -80, is moved to 0, and its arrow goes from 20 to 22, the nearest place clear of the corner.
    return {frame, QPoint(arrowX, 0)};
}

void ArrowPopover::present() {
    // The final size has to be known before place() can centre and clamp the popover.
    adjustSize();
    const QRect anchorGlobal(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
    QScreen* screen = anchor_->screen();
    placement_ = place(anchorGlobal, size(), screen ? screen->availableGeometry() : QRect());
    setGeometry(placement_.frame);
    show();
}

void ArrowPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel insets centre the one pixel border on pixel rows, so it stays sharp and
    // inside the widget.
    const QRectF body = QRectF(rect()).adjusted(0.5, arrowHeight + 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    QPainterPath arrow;
    const QPointF tip(placement_.arrowTip.x(), 0.5);
    // The arrow's base reaches one pixel into the body, so united() merges the two into a single
    // outline without a line between them.
    arrow.moveTo(tip.x() - arrowHalfWidth, body.top() + 1);
    arrow.lineTo(tip);
    arrow.lineTo(tip.x() + arrowHalfWidth, body.top() + 1);
    arrow.closeSubpath();
    path = path.united(arrow);
    painter.fillPath(path, Theme::cardSolid.resolve(this));
    painter.setPen(QPen(Theme::cardBorder.resolve(this), 1));
    painter.drawPath(path);
}

void ArrowPopover::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ArrowPopover::mousePressEvent(QMouseEvent* event) {
    // Qt hands a press that closes a popup on to the widget beneath; on the anchor that would
    // open the popover again at once.
    const QRect anchorGlobal(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
    if (!rect().contains(event->position().toPoint()) && anchorGlobal.contains(event->globalPosition().toPoint()))
        setAttribute(Qt::WA_NoMouseReplay);
    QWidget::mousePressEvent(event);
}

void ArrowPopover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The callback is taken out before it runs, so it is called at most once, even if it hides the
    // popover again.
    if (auto closed = std::exchange(onClosed, nullptr)) closed();
}

}  // namespace whiskerly
