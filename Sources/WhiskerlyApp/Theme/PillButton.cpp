/*
 * Draws a push button entirely by itself in one of five styles. The style picks the font, the
 * padding and, through look(), the colours and opacity; paintEvent() then lays down the capsule,
 * its outline, and the symbol and text. sizeHint() measures with the same font, padding and symbol
 * size as the painting, so those have to change together. Theme colours are resolved at each paint
 * rather than stored.
 */
#include "Theme/PillButton.h"

#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace whiskerly {

PillButton::PillButton(PillStyle style, const QString& text, QWidget* parent) : QPushButton(text, parent), style_(style) {
    // Keys are the owner's business: no button becomes the default by focus.
    setAutoDefault(false);
    setDefault(false);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(labelFont());
}

// Stores the state for every style, but look() reads it just for the small secondary pill.
void PillButton::setSelection(bool selected, ThemeColor text, ThemeColor fill) {
    selected_ = selected;
    text_ = text;
    fill_ = fill;
    update();
}

void PillButton::setSymbol(const QString& name, double pointSize) {
    if (name == symbol_ && pointSize == symbolSize_) return;
    symbol_ = name;
    symbolSize_ = pointSize;
    // The symbol takes part in sizeHint(), so the layout has to ask again as well as repaint.
    updateGeometry();
    update();
}

QColor PillButton::pressedFill(const QColor& fill) {
    // Clamped at 0, so dark channels stop at black: 0.50 becomes 0.44 and 0.03 becomes 0. Alpha is
    // passed through unchanged.
    const auto lower = [](float v) { return qBound(0.f, v - 0.06f, 1.f); };
    return QColor::fromRgbF(lower(fill.redF()), lower(fill.greenF()), lower(fill.blueF()), fill.alphaF());
}

QFont PillButton::labelFont() const {
    const bool small = style_ == PillStyle::smallPill || style_ == PillStyle::smallSecondaryPill;
    return small ? TextStyles::font(TextStyle::caption, QFont::DemiBold) : TextStyles::font(TextStyle::headline);
}

QSizeF PillButton::padding() const {
    switch (style_) {
    case PillStyle::pill:
    case PillStyle::secondaryPill: return {16, 8};
    case PillStyle::smallPill:
    case PillStyle::smallSecondaryPill: return {12, 5};
    // The round button has no text to pad; its size comes from the symbol alone.
    case PillStyle::roundAccent: return {0, 0};
    }
    return {};
}

PillButton::Look PillButton::look(bool pressed) const {
    Look l;
    switch (style_) {
    case PillStyle::pill:
    case PillStyle::smallPill:
    case PillStyle::roundAccent:
        l.fill = Theme::accent.resolve(this);
        l.label = Theme::onAccent.resolve(this);
        if (pressed) l.fill = pressedFill(l.fill);
        // Returns before the opacity is set, so a pressed filled button stays opaque and shows the
        // press in its fill alone.
        return l;
    case PillStyle::secondaryPill:
        l.fill = Theme::card.resolve(this);
        l.outline = Theme::cardBorder.resolve(this);
        l.label = Theme::textPrimary.resolve(this);
        break;
    case PillStyle::smallSecondaryPill: {
        // While selected, the accent colour at two strengths replaces the caller's fill; the
        // caller's text colour is used either way.
        if (selected_) {
            QColor fill = Theme::accent.resolve(this);
            fill.setAlphaF(0.18f);
            QColor outline = Theme::accent.resolve(this);
            outline.setAlphaF(0.6f);
            l.fill = fill;
            l.outline = outline;
        } else {
            l.fill = fill_.resolve(this);
            l.outline = Theme::cardBorder.resolve(this);
        }
        l.label = text_.resolve(this);
        break;
    }
    }
    // Reached by the outlined styles, whose press fades fill, outline and label together.
    l.opacity = pressed ? 0.7 : 1;
    return l;
}

QSize PillButton::sizeHint() const {
    if (style_ == PillStyle::roundAccent) {
        // Twice the symbol's size: the default of 16 gives a circle 32 across.
        const int side = qCeil(symbolSize_ * 2);
        return {side, side};
    }
    const QFontMetricsF metrics(labelFont());
    const QSizeF pad = padding();
    // Without a symbol the gap goes too, so a plain title is not pushed off centre.
    const double symbol = symbol_.isEmpty() ? 0 : leadingSymbolSize() + leadingSymbolSpacing;
    // toSize() rounds to the nearest integer and may round down; the extra point of width keeps
    // the title's end from being cut.
    return QSizeF(symbol + metrics.horizontalAdvance(text()) + 2 * pad.width(), metrics.height() + 2 * pad.height())
               .toSize() +
           QSize(1, 0);
}

void PillButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look l = look(isDown());
    // Set before anything is drawn, so it covers all that follows.
    painter.setOpacity(l.opacity);
    // Half a point in from the edge, so the 1-point outline is not clipped.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    if (style_ == PillStyle::roundAccent) {
        // The shorter side sets the diameter, so the shape stays a centred circle even in a box
        // that is not square.
        const double side = qMin(area.width(), area.height());
        capsule.addEllipse(QRectF(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
    } else {
        // A radius of half the height turns the ends into semicircles.
        const double radius = area.height() / 2;
        capsule.addRoundedRect(area, radius, radius);
    }
    painter.fillPath(capsule, l.fill);
    if (l.outline) {
        QPen pen(*l.outline, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.drawPath(capsule);
    }
    if (style_ == PillStyle::roundAccent) {
        Symbol::paint(painter, symbol_,
                      QRectF(area.center() - QPointF(symbolSize_ / 2, symbolSize_ / 2), QSizeF(symbolSize_, symbolSize_)),
                      l.label);
        return;
    }
    painter.setFont(labelFont());
    painter.setPen(l.label);
    if (symbol_.isEmpty()) {
        painter.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    // The symbol leads the title; the pair is centred as one.
    const double side = leadingSymbolSize();
    const double textWidth = QFontMetricsF(labelFont()).horizontalAdvance(text());
    // For a width of 120, a symbol of 12 and a text width of 60, left is (120 - 12 - 6 - 60) / 2 =
    // 21, and the text starts at 21 + 12 + 6 = 39.
    const double left = (width() - side - leadingSymbolSpacing - textWidth) / 2;
    Symbol::paint(painter, symbol_, QRectF(left, (height() - side) / 2, side, side), l.label);
    // The extra point of width is slack against rounding in the measured text.
    painter.drawText(QRectF(left + side + leadingSymbolSpacing, 0, textWidth + 1, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
}

// QFontInfo gives the pixel size of the font in use even when it was set in points, where
// QFont::pixelSize() would return -1.
double PillButton::leadingSymbolSize() const { return QFontInfo(labelFont()).pixelSize() * 0.9; }

}  // namespace whiskerly
