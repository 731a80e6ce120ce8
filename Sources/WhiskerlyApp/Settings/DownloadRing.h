#pragma once

#include <QWidget>

class QVariantAnimation;

namespace whiskerly {

// A look's download as a 26-point ring: a faint track and an accent arc from twelve o'clock,
// clockwise, never shorter than 3 % so a download that just began still shows.
class DownloadRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 26;
    static constexpr double lineWidth = 3;
    static constexpr double shortestArc = 0.03;

    explicit DownloadRing(double value = 0, QWidget* parent = nullptr);
    void setValue(double value);
    double value() const { return value_; }
    // The share of the circle drawn; a value that is not a number draws the shortest arc.
    static double arcFraction(double value);
    // "Downloading, 43 percent"; a value that is not a number reads 0.
    static QString accessibleLabel(double value);
    // Halves away from zero; 0 for a value that is not a number.
    static long long percent(double value);
    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_;
    double shown_;
    QVariantAnimation* animation_ = nullptr;
};

}  // namespace whiskerly
