#pragma once

#include "Theme/Theme.h"

#include <QWidget>

namespace whiskerly {

class Reveal;

// A thin capsule bar: a faint track across the width and a tinted fill for the fraction.
// A bar with any progress is at least as wide as it is high. Grows in once when first shown.
class TintedBar : public QWidget {
    Q_OBJECT
public:
    TintedBar(double fraction, ThemeColor tint, double height, QWidget* parent = nullptr);

    void setFraction(double fraction);
    double fraction() const { return fraction_; }
    Reveal* reveal() const { return reveal_; }

    // The fill's width for a bar `width` wide: the fraction clamped to 0…1 times the reveal
    // factor, at least `height` when anything shows.
    static double fillWidth(double fraction, double reveal, double width, double height);
    static void paintBar(QPainter& painter, const QRectF& rect, const QColor& track, const QColor& tint,
                         double shownFraction);

    QSize sizeHint() const override { return QSize(120, qRound(height_)); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double fraction_;
    ThemeColor tint_;
    double height_;
    Reveal* reveal_;
};

}  // namespace whiskerly
