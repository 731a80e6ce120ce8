/*
 * Draws a symbol and a short text on a rounded accent fill, at a size computed from its content.
 * sizeHint and paintEvent share the font, symbol side and insets, so a change to the layout in one
 * has to be made in the other too. setText is the path for a new value: it renews the accessible
 * name, the layout and the picture together.
 */
#include "Focus/StatChip.h"

#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace whiskerly {

StatChip::StatChip(QString symbol, QString text, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), text_(std::move(text)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text_);
}

void StatChip::setText(const QString& text) {
    // An equal text stops here, so repeated updates with the same value cost no layout or repaint.
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text_);
    updateGeometry();
    update();
}

QFont StatChip::textFont() const {
    return TextStyles::font(TextStyle::caption, QFont::DemiBold);
}

double StatChip::symbolSide() const { return TextStyles::pixelSize(TextStyle::caption) * 0.9; }

QSize StatChip::sizeHint() const {
    const QFontMetricsF metrics(textFont());
    // Rounded up so a fraction of a pixel is not lost: with a symbol side of 9.9 and a text 30.2
    // wide, 18 + 9.9 + 5 + 30.2 = 63.1 gives 64.
    return {int(std::ceil(2 * horizontalInset + symbolSide() + spacing + metrics.horizontalAdvance(text_))),
            int(std::ceil(2 * verticalInset + metrics.height()))};
}

void StatChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Theme::accent.resolve(this);
    fill.setAlphaF(float(fillOpacity));
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(capsule, fill);
    const double side = symbolSide();
    Symbol::paint(painter, symbol_, QRectF(horizontalInset, (height() - side) / 2, side, side),
                  Theme::accent.resolve(this));
    painter.setFont(textFont());
    painter.setPen(Theme::textPrimary.resolve(this));
    painter.drawText(QRectF(horizontalInset + side + spacing, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text_);
}

}  // namespace whiskerly
