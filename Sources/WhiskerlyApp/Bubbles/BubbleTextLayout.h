#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

class QPainter;

namespace whiskerly {

// One bubble text broken into lines at a wrap width. The same layout measures the text and
// draws it, so a bubble's lines break exactly where they were measured.
class BubbleTextLayout {
public:
    BubbleTextLayout(const QString& text, const QFont& font, double wrapWidth);

    // The widest line rounded up plus 2, and the lines' height (font leading included)
    // rounded up, in logical pixels.
    QSizeF size() const { return size_; }
    // At least 1, also for an empty text.
    int lineCount() const;
    const QFont& font() const { return font_; }

    // Draws the lines, each centred in a box `boxWidth` wide whose top left is `topLeft`.
    void draw(QPainter& painter, QPointF topLeft, double boxWidth, const QColor& color) const;

private:
    QFont font_;
    QTextLayout layout_;
    double wrapWidth_;
    QSizeF size_;
};

}  // namespace whiskerly
