#pragma once

#include <QWidget>

class QPainter;
class QRectF;
class QVariantAnimation;

namespace whiskerly {

// An indeterminate progress indicator at the small control size: an accent arc turning over a
// faint ring, 16 points square. It turns only while it is shown.
class SmallSpinner final : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 16;

    explicit SmallSpinner(QWidget* parent = nullptr);

    bool isTurning() const;

    // The indicator's endless turn, 0 to 360 degrees in 0.9 s, not yet started.
    static QVariantAnimation* makeTurn(QObject* parent);
    // The faint ring in `ring` and the accent arc `degrees` along it, in `widget`'s colours; for
    // marks that draw the indicator inside a shape of their own.
    static void paint(QPainter& painter, const QRectF& ring, double degrees, const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* turn_ = nullptr;
};

}  // namespace whiskerly
