#pragma once

#include "Theme/Theme.h"

#include <QAbstractButton>
#include <QString>

namespace whiskerly {

// A plain symbol button: no bezel, the symbol `side` points square in the given colour, dimmed
// while disabled and while pressed. Give it an accessible name: the symbol says nothing.
class SymbolButton : public QAbstractButton {
    Q_OBJECT
public:
    SymbolButton(QString symbol, double side, ThemeColor tint, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    double side_;
    ThemeColor tint_;
};

}  // namespace whiskerly
