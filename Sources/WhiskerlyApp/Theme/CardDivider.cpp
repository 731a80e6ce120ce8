/*
 * Draws a line of height 1 across the offered width, resolving the text colour at each paint and
 * replacing its alpha with 0.12.
 */
#include "Theme/CardDivider.h"

#include "Theme/Theme.h"

#include <QPainter>

namespace whiskerly {

CardDivider::CardDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CardDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor line = Theme::textPrimary.resolve(this);
    line.setAlphaF(0.12f);
    painter.fillRect(rect(), line);
}

}  // namespace whiskerly
