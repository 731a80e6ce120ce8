#pragma once

#include "Theme/Theme.h"

#include <QString>
#include <QWidget>

namespace whiskerly {

// One named symbol in a palette colour, `side` points square; decorative, so hidden from
// assistive technologies.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(QString symbol, double side, ThemeColor tint, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    void setTint(ThemeColor tint);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    double side_;
    ThemeColor tint_;
};

}  // namespace whiskerly
