/*
 * Draws a status as a small smooth circle, either solid or as a ring. A new status only asks for a
 * repaint, and the colour is resolved while painting, so the next paint picks up a changed
 * appearance.
 */
#include "MainWindow/BuddyStatusDot.h"

#include <QPainter>
#include <cmath>

namespace whiskerly {

BuddyStatusDot::BuddyStatusDot(BuddyStatus status, double size, QWidget* parent)
    : QWidget(parent), status_(std::move(status)), size_(size) {
    setFixedSize(sizeHint());
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

void BuddyStatusDot::setStatus(const BuddyStatus& status) {
    if (status == status_) return;
    status_ = status;
    update();
}

ThemeColor BuddyStatusDot::color(BuddyStatus::Tone tone) {
    switch (tone) {
    case BuddyStatus::Tone::focus: return Theme::accent;
    // The water blue and the stand green of the kinds' colours.
    case BuddyStatus::Tone::reminder: return {0x3A8FE6, 1, 0x2A7FD0, 1};
    case BuddyStatus::Tone::quiet: return Theme::textSecondary;
    case BuddyStatus::Tone::rest:
    case BuddyStatus::Tone::ok: return {0x37A872, 1, 0x2E9E68, 1};
    }
    return Theme::textSecondary;
}

QSize BuddyStatusDot::sizeHint() const {
    // Rounded up so that a fractional size is not clipped: 7.5 gives a widget 8 by 8.
    const int side = int(std::ceil(size_));
    return {side, side};
}

void BuddyStatusDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = color(status_.tone).resolve(this);
    const QRectF circle(0, 0, size_, size_);
    if (status_.hollow) {
        painter.setPen(QPen(tint, ringWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen straddles its path, so moving the path in by half of 1.5, or 0.75 on each side,
        // keeps the ring inside the circle.
        const double inset = ringWidth / 2;
        painter.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawEllipse(circle);
    }
}

}  // namespace whiskerly
