#include "Theme/ThemeDivider.h"

#include "Theme/Theme.h"
#include "Theme/ThemeAccessibility.h"

#include <QPainter>

namespace whiskerly {

ThemeDivider::ThemeDivider(QWidget* parent) : QWidget(parent) {
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(1);
}

void ThemeDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBorder.resolve(this));
}

}  // namespace whiskerly
