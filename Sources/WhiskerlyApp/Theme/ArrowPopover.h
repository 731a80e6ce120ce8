#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>

namespace whiskerly {

// A frameless popup that holds `content` below an anchor, its arrow touching the anchor's
// bottom edge, kept inside that screen's available area. A click outside or Escape closes and
// deletes it; `onClosed` is then called. A press on the anchor itself only closes it, so the
// anchor's button opens and closes it in turn.
class ArrowPopover : public QWidget {
    Q_OBJECT
public:
    static constexpr int arrowHeight = 9;
    static constexpr int arrowHalfWidth = 10;
    static constexpr int radius = 12;

    // `content` becomes the popover's; it takes the anchor's appearance.
    ArrowPopover(QWidget* anchor, QWidget* content);

    std::function<void()> onClosed;
    // Places the popover for the anchor's current position and shows it.
    void present();
    // Where the popover goes for an anchor at `anchorGlobal`, inside `available` (global pixels);
    // also where its arrow's tip lies, in the popover's own coordinates.
    struct Placement {
        QRect frame;
        QPoint arrowTip;
        bool operator==(const Placement&) const = default;
    };
    static Placement place(QRect anchorGlobal, QSize size, QRect available);
    const Placement& placement() const { return placement_; }
    QWidget* anchor() const { return anchor_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* anchor_;
    Placement placement_;
};

}  // namespace whiskerly
