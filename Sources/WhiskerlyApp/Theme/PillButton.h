#pragma once

#include "Theme/Theme.h"

#include <QPushButton>
#include <optional>

namespace whiskerly {

// The five button looks. Filled pills darken only their capsule while pressed; outlined pills
// dim as a whole. None has a hover or disabled look of its own.
enum class PillStyle { pill, secondaryPill, smallPill, smallSecondaryPill, roundAccent };

class PillButton : public QPushButton {
    Q_OBJECT
public:
    PillButton(PillStyle style, const QString& text, QWidget* parent = nullptr);

    PillStyle pillStyle() const { return style_; }
    // The small secondary pill's state and colours.
    void setSelection(bool selected, ThemeColor text, ThemeColor fill);
    bool isSelected() const { return selected_; }
    // The round accent button draws this symbol at the given size instead of text; the other
    // styles draw it before their title, at the title's size.
    void setSymbol(const QString& name, double pointSize);
    const QString& symbol() const { return symbol_; }
    static constexpr double leadingSymbolSpacing = 6;

    // The capsule's colour after the pressed effect: R, G and B lowered by 0.06.
    static QColor pressedFill(const QColor& fill);
    static bool isFilled(PillStyle style) { return style == PillStyle::pill || style == PillStyle::smallPill ||
                                                   style == PillStyle::roundAccent; }

    struct Look {
        QColor fill;
        std::optional<QColor> outline;
        QColor label;
        double opacity = 1;
    };
    // What the button draws in this state.
    Look look(bool pressed) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    QSizeF padding() const;
    double leadingSymbolSize() const;

    PillStyle style_;
    bool selected_ = false;
    ThemeColor text_ = Theme::textPrimary;
    ThemeColor fill_ = Theme::card;
    QString symbol_;
    double symbolSize_ = 16;
};

}  // namespace whiskerly
