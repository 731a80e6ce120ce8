#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace whiskerly {

class PinballFlight;

// Lies over the whole "Working Hours" content (the flight's area), above its children, and
// draws the ball while it is away from home. Takes no pointer events and is hidden from
// assistive technologies. Each move repaints only the ball's old and new squares.
class PinballOverlay final : public QWidget {
    Q_OBJECT
public:
    // Covers `area` and follows its size; `flight` must outlive the overlay.
    PinballOverlay(PinballFlight& flight, QWidget* area);

    // Where the ball rests, in the area's coordinates; nothing while it cannot be placed.
    std::function<std::optional<QPointF>()> homeProvider;

    // Tells the flight the area's size, the home point and Reduce Motion.
    void sync();
    // Raises the overlay above the area's other children unless it is there already.
    void keepOnTop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void moved(QPointF from, QPointF to);
    void cover();

    PinballFlight& flight_;
    bool dark_ = false;
};

}  // namespace whiskerly
