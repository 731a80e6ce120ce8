/*
 * Breaks text into centred lines once, in the constructor, and reuses that layout for both
 * measuring and drawing.
 */
#include "Bubbles/BubbleTextLayout.h"

#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace whiskerly {

BubbleTextLayout::BubbleTextLayout(const QString& text, const QFont& font, double wrapWidth)
    : font_(font), layout_(text, font), wrapWidth_(std::max(wrapWidth, 1.0)) {
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    double y = 0;
    double widest = 0;
    layout_.beginLayout();
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLeadingIncluded(true);
        // The width must be set before the line's height and natural width are read, since it
        // decides where the text breaks.
        line.setLineWidth(wrapWidth_);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout_.endLayout();
    // Empty text has no lines, so it gets the height of one.
    if (layout_.lineCount() == 0) y = QFontMetricsF(font_).lineSpacing();
    // A widest line of 80.3 and a height of 31.2 give 83 by 32.
    size_ = QSizeF(std::ceil(widest) + 2, std::ceil(y));
}

int BubbleTextLayout::lineCount() const { return std::max(layout_.lineCount(), 1); }

// The shift may be negative: a box of 100 and a wrap width of 140 start the layout 20 to the left.
void BubbleTextLayout::draw(QPainter& painter, QPointF topLeft, double boxWidth, const QColor& color) const {
    painter.save();
    painter.setPen(color);
    // Lines are centred on the wrap width; the wrap width is centred on the box.
    layout_.draw(&painter, topLeft + QPointF((boxWidth - wrapWidth_) / 2, 0));
    painter.restore();
}

}  // namespace whiskerly
