#pragma once

#include <QPixmap>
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
//
// While the ball is away the overlay is opaque and paints a picture of the content under it,
// so a frame repaints two small squares of one pixmap instead of every widget beneath the
// ball. The picture is taken again when something beneath can look different (a resize, the
// theme, the pointer or keyboard acting on a widget there).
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

    // The picture of the content painted while the ball is away (null while it rests).
    const QPixmap& underneath() const { return under_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void moved(QPointF from, QPointF to);
    void phaseChanged();
    void cover();
    void takePicture();
    void scheduleRetake();

    PinballFlight& flight_;
    QPixmap under_;
    bool dark_ = false;
    bool taking_ = false;
    bool retakeQueued_ = false;
};

}  // namespace whiskerly
