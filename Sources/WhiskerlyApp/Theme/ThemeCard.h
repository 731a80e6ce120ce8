#pragma once

#include <QWidget>

class QVBoxLayout;

namespace whiskerly {

// The rounded panel that groups content: radius 16 (circular corners), a 1-point border, and a
// fill of `card`, `cardOverArt` over pictures, or `cardSolid` under Reduce Transparency (which
// wins). Content sits at the top-leading corner, `inset` from every edge.
class ThemeCard : public QWidget {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 16;

    explicit ThemeCard(double inset = 16, QWidget* parent = nullptr);

    // Children go here.
    QVBoxLayout* contentLayout() const { return layout_; }
    // Stretch to the offered height (true) or keep the content's height.
    void setFillHeight(bool fill);
    bool fillHeight() const { return fillHeight_; }
    double inset() const { return inset_; }

    // The card's fill for a widget in this environment.
    static QColor fillColor(const QWidget* environment);
    static void paint(QPainter& painter, const QRectF& rect, const QWidget* environment);

    // The content's height at the card's current width, so wrapping text is never cut.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QVBoxLayout* layout_;
    double inset_;
    bool fillHeight_ = false;
};

}  // namespace whiskerly
