/*
 * Fills a strip of height 1, as wide as the layout allows, with the card border colour resolved at
 * each paint.
 */
#include "Theme/Divider.h"

#include "Theme/Theme.h"

#include <QPainter>

namespace whiskerly {

Divider::Divider(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(1);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBorder.resolve(this));
}

}  // namespace whiskerly
