/*
 * Paints a line one point high across its full width, resolving the colour at each paint, and lets
 * mouse events pass through.
 */
#include "Theme/ThemeDivider.h"

#include "Theme/Theme.h"

#include <QPainter>

namespace whiskerly {

ThemeDivider::ThemeDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ThemeDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBorder.resolve(this));
}

}  // namespace whiskerly
