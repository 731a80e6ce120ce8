/*
 * Draws a cloud download symbol in the accent text colour and runs a callback on each click.
 */
#include "Settings/UpdateBadgeButton.h"

#include "Theme/Symbol.h"
#include "Theme/Theme.h"

#include <QPainter>
#include <cmath>

namespace whiskerly {

UpdateBadgeButton::UpdateBadgeButton(double padding, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), padding_(padding) {
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("New version: click to update"));
    // Clicking leaves keyboard focus where it was, and Tab skips the button.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        // Calling an empty std::function would throw, so a button built without an action just
        // ignores the click.
        if (action) action();
    });
    setFixedSize(sizeHint());
}

// Padding applies on both sides of the symbol: 5.5 gives 13 + 11 = 24 pixels square. The
// constructor fixes the widget to this size, so padding_ must be set before that call.
QSize UpdateBadgeButton::sizeHint() const {
    const int side = static_cast<int>(std::ceil(symbolSize + 2 * padding_));
    return {side, side};
}

void UpdateBadgeButton::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void UpdateBadgeButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void UpdateBadgeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One-colour symbols: the whole cloud takes the accent text colour.
    Symbol::paint(painter, QStringLiteral("icloud.and.arrow.down"),
                  QRectF(padding_, padding_, symbolSize, symbolSize), Theme::accentText.resolve(this));
}

}  // namespace whiskerly
