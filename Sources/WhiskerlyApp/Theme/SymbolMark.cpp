/*
 * Shows one tinted symbol at a fixed size, taking its colour from the widget's appearance at each
 * paint.
 */
#include "Theme/SymbolMark.h"

#include "Theme/Symbol.h"
#include "Theme/ThemeAccessibility.h"

#include <QPainter>

namespace whiskerly {

SymbolMark::SymbolMark(QString symbol, ThemeColor tint, double side, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), tint_(tint), side_(side) {
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolMark::setTint(const ThemeColor& tint) {
    tint_ = tint;
    update();
}

// Rounded up so a fractional side is not cut short: 12.5 asks for 13.
QSize SymbolMark::sizeHint() const { return {qCeil(side_), qCeil(side_)}; }

void SymbolMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The widget's rectangle sets the drawn size, so that symbol comes out 13 points square.
    Symbol::paint(painter, symbol_, QRectF(rect()), tint_.resolve(this));
}

}  // namespace whiskerly
