/*
 * Shows one symbol whose name and tint can change later; a change only schedules a repaint, which
 * resolves the colour and draws.
 */
#include "Theme/SymbolView.h"

#include "Theme/Symbol.h"
#include "Theme/ThemeAccessibility.h"

#include <QPainter>
#include <QtMath>

namespace whiskerly {

SymbolView::SymbolView(QString symbol, double side, ThemeColor tint, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), side_(side), tint_(tint) {
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicks go through to the widget underneath, so a symbol laid over a control does not block
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolView::setSymbol(const QString& symbol) {
    // Setting the same name again costs no repaint.
    if (symbol == symbol_) return;
    symbol_ = symbol;
    update();
}

void SymbolView::setTint(ThemeColor tint) {
    if (tint == tint_) return;
    tint_ = tint;
    update();
}

// The size does not depend on the symbol, so setSymbol needs no new layout.
QSize SymbolView::sizeHint() const { return {qCeil(side_), qCeil(side_)}; }

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Symbol::paint(painter, symbol_, QRectF(rect()), tint_.resolve(this));
}

}  // namespace whiskerly
