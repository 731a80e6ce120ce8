/*
 * Paints a rounded, bordered box in theme colours, whose fill strength falls from 0.07 to 0.03
 * while dimmed.
 */
#include "Theme/FieldBox.h"

#include "Theme/Theme.h"

#include <QPainter>

namespace whiskerly {

void FieldBox::setDimmed(bool dimmed) {
    if (dimmed_ == dimmed) return;
    dimmed_ = dimmed;
    update();
}

void FieldBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-point inset keeps the 1-point outline, which straddles its path, inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::faded(Theme::textSecondary, this, 0.35), 1));
    painter.setBrush(Theme::faded(Theme::textPrimary, this, dimmed_ ? 0.03 : 0.07));
    painter.drawRoundedRect(box, 10, 10);
}

}  // namespace whiskerly
