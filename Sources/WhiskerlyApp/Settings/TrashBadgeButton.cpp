/*
 * Draws a small trash symbol that runs a callback on click, unless removal was refused when the
 * button was built.
 */
#include "Settings/TrashBadgeButton.h"

#include "Theme/Symbol.h"
#include "Theme/Theme.h"

#include <QPainter>
#include <cmath>

namespace whiskerly {

// The refusal is kept in its own flag instead of disabling the widget, so clicks still arrive here
// and are dropped. The flag is set only at construction.
TrashBadgeButton::TrashBadgeButton(double padding, bool enabled, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), padding_(padding), allowed_(enabled) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(enabled ? enabledTip : refusedTip);
    connect(this, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        if (allowed_ && action) action();
    });
    setFixedSize(sizeHint());
}

// Rounded up so the symbol and its padding fit: a padding of 3.2 gives 19.4, so 20.
QSize TrashBadgeButton::sizeHint() const {
    const int side = static_cast<int>(std::ceil(symbolSize + 2 * padding_));
    return {side, side};
}

QColor TrashBadgeButton::symbolColor() const {
    if (hovering_ && allowed_) return Theme::accentText.resolve(this);
    QColor color = Theme::textPrimary.resolve(this);
    // Scales the theme colour's own alpha instead of replacing it, so 0.5 becomes 0.4.
    color.setAlphaF(color.alphaF() * 0.8f);
    return color;
}

void TrashBadgeButton::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TrashBadgeButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TrashBadgeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Symbol::paint(painter, QStringLiteral("trash"), QRectF(padding_, padding_, symbolSize, symbolSize), symbolColor());
}

}  // namespace whiskerly
