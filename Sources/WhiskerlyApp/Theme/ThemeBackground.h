#pragma once

#include <QWidget>

namespace whiskerly {

// The backdrop of themed windows: a gradient from the top-left to the bottom-right corner, or
// a solid fill under Reduce Transparency.
class ThemeBackground : public QWidget {
    Q_OBJECT
public:
    explicit ThemeBackground(QWidget* parent = nullptr);

    // Paints the backdrop into `rect` for a widget that draws it under its own content.
    static void paint(QPainter& painter, const QRectF& rect, const QWidget* environment);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace whiskerly
