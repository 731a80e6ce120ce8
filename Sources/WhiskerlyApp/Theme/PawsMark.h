#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

class QPainter;

namespace whiskerly {

// The application's small mark: a large paw print tilted left with a smaller one below and to
// its right tilted the other way. At scale 1 it is 17 × 14.
namespace PawsMarkDrawing {

// One print of `pointSize` with its top-left corner at `topLeft` (y down), turned `degrees`
// clockwise about its centre. The painter is left as it was.
void paw(QPainter& painter, double pointSize, double degrees, const QPointF& topLeft, const QColor& color);
// Both prints for a mark whose box starts at `origin`.
void mark(QPainter& painter, double scale, const QPointF& origin, const QColor& color);

}  // namespace PawsMarkDrawing

class PawsMark : public QWidget {
    Q_OBJECT
public:
    explicit PawsMark(double scale = 1, QWidget* parent = nullptr);

    // The prints take this colour; the primary text colour when unset.
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double scale_;
    QColor color_;
};

}  // namespace whiskerly
