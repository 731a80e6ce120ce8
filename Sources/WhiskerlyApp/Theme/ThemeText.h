#pragma once

#include "Theme/TextStyle.h"
#include "Theme/Theme.h"

#include <QLabel>

namespace whiskerly {

// A label in a text style and a palette colour that follows the appearance. Text is always
// shown as given (plain text, never rich).
class ThemeLabel : public QLabel {
    Q_OBJECT
public:
    ThemeLabel(const QString& text, TextStyle style, ThemeColor color, QWidget* parent = nullptr);
    ThemeLabel(const QString& text, const QFont& font, ThemeColor color, QWidget* parent = nullptr);

    void setColor(ThemeColor color);
    ThemeColor color() const { return color_; }
    // The soft text-lift shadow (radius 1, 0.5 down) for small text over gradients and pictures.
    void setLifted(bool lifted);
    bool isLifted() const { return lifted_; }

protected:
    bool event(QEvent* event) override;

private:
    void refreshColor();
    ThemeColor color_;
    bool lifted_ = false;
};

// Sets the text only when it differs, so an unchanged value repaints nothing.
void setLabelText(QLabel* label, const QString& text);
// Shows or hides only on a change.
void setShownIfChanged(QWidget* widget, bool shown);

// Short accent text over gradients and pictures: the accent text colour with the text-lift
// shadow.
void legibleTint(ThemeLabel* label);

// The title at the top of a page: large title, bold, as wide as the page; a heading.
class PageHeader : public ThemeLabel {
    Q_OBJECT
public:
    explicit PageHeader(const QString& title, QWidget* parent = nullptr);
};

// A card's or tile's heading at its natural size; a heading.
class CardTitle : public ThemeLabel {
    Q_OBJECT
public:
    explicit CardTitle(const QString& text, QWidget* parent = nullptr);
};

// Small explanatory text that wraps and is never cut.
class CardCaption : public ThemeLabel {
    Q_OBJECT
public:
    explicit CardCaption(const QString& text, QWidget* parent = nullptr);
};

// Why a chart is empty, centred in the chart's space, 16 points clear on each side.
class ChartEmptyNote : public ThemeLabel {
    Q_OBJECT
public:
    explicit ChartEmptyNote(const QString& text, QWidget* parent = nullptr);
};

}  // namespace whiskerly
