#pragma once

#include "Theme/Theme.h"

#include <QWidget>

class QVBoxLayout;

namespace whiskerly {

// The small icon at the head of a settings row: the symbol at 14 points in the secondary text
// colour, centred in 26 × 26, so every row's icon looks the same. The tint is kept for
// callers; it does not colour the symbol. Hidden from assistive technologies.
class IconBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 26;
    static constexpr double symbolSize = 14;

    IconBadge(QString symbol, ThemeColor tint, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    ThemeColor tint_;
};

// A badge beside a column of content (title, control, caption), 12 points apart; the column
// takes the remaining width and stacks its content 4 points apart.
class IconRow : public QWidget {
    Q_OBJECT
public:
    IconRow(QString symbol, ThemeColor tint, QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return content_; }
    IconBadge* badge() const { return badge_; }

private:
    IconBadge* badge_;
    QVBoxLayout* content_;
};

}  // namespace whiskerly
