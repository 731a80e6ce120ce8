#pragma once

#include "Theme/Theme.h"

#include <QWidget>

namespace whiskerly {

// A symbol standing in a row of text, tinted, `side` points square. Decorative: the text
// beside it says what it means.
class SymbolMark : public QWidget {
    Q_OBJECT
public:
    SymbolMark(QString symbol, ThemeColor tint, double side, QWidget* parent = nullptr);

    void setTint(const ThemeColor& tint);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    ThemeColor tint_;
    double side_;
};

}  // namespace whiskerly
