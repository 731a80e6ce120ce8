#pragma once

#include "Theme/ThemeBackground.h"

#include <QPointF>
#include <QRect>
#include <functional>

class QVBoxLayout;

namespace whiskerly {

// A frameless popup window on the themed backdrop with a hairline edge, shared by the cat's
// menu and the tray panel. It holds the pointer and keyboard while shown: a press outside
// closes it and, on another of our windows, still acts there; Escape closes it and goes no
// further. Main thread only.
class Popover : public ThemeBackground {
    Q_OBJECT
public:
    Popover(const QString& objectName, const QString& accessibleName, QWidget* parent = nullptr);
    ~Popover() override;

    // The content column; it sizes the popup.
    QVBoxLayout* content() const { return layout_; }

    // Runs after every hide.
    std::function<void()> onHidden;
    // A press outside at this global point only closes: it is not handed on.
    std::function<bool(QPointF global)> swallowsPress;

    // Bottom centre on `point`, or below it when there is no room above, inside `available`.
    static QRect placeAbove(QPointF point, QSize size, const QRect& available);
    // Centred on `anchor`: below it when the anchor lies in the top half of `screen`, else
    // above; inside `available` (that screen's available area).
    static QRect placeBeside(const QRectF& anchor, QSize size, const QRect& screen, const QRect& available);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopFiltering();

    QVBoxLayout* layout_;
    bool filtering_ = false;
};

}  // namespace whiskerly
