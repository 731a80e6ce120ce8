/*
 * Draws a bare symbol as a button, resolving its tint at each paint so that the colour fits the
 * widget's current appearance.
 */
#include "Theme/SymbolButton.h"

#include "Theme/Symbol.h"

#include <QPainter>
#include <cmath>

namespace whiskerly {

SymbolButton::SymbolButton(QString symbol, double side, ThemeColor tint, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), side_(side), tint_(tint) {
    setCursor(Qt::PointingHandCursor);
    // The Tab key reaches the button, but a click does not take the focus.
    setFocusPolicy(Qt::TabFocus);
}

QSize SymbolButton::sizeHint() const {
    // Leaves 4 points around the symbol: a side of 16 asks for 24.
    const int s = static_cast<int>(std::ceil(side_ + 8));
    return {s, s};
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = tint_.resolve(this);
    if (!isEnabled()) color.setAlphaF(color.alphaF() * 0.3f);
    // The factors multiply onto the tint's own alpha: an opaque tint drops to 0.3 when disabled
    // and 0.6 when pressed.
    if (isDown()) color.setAlphaF(color.alphaF() * 0.6f);
    Symbol::paint(painter, symbol_, QRectF((width() - side_) / 2, (height() - side_) / 2, side_, side_), color);
}

}  // namespace whiskerly
