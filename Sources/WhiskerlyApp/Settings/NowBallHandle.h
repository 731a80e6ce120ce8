#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>

namespace whiskerly {

class PinballFlight;

// The Now ball at rest on today's bar: a 20-point round child of the card content, centred on
// the current minute, drawn while the flight rests. A drag that starts 2 points from the press
// hands its locations, in the coordinates of `space` (the flight's area), to the flight.
class NowBallHandle final : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 20;
    static constexpr int dragStart = 2;

    // `flight` must outlive the handle; `space` is the handle's parent or one of its ancestors.
    NowBallHandle(PinballFlight& flight, QWidget* space);

    // The ball's centre in the flight's area.
    QPointF centreInSpace() const;
    // Moves the handle so that its centre is at `centre` (the parent's coordinates).
    void placeCentre(QPointF centre);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF inSpace(QPointF local) const;
    void logHome() const;

    PinballFlight& flight_;
    QWidget* space_;
    std::optional<QPointF> pressedAt_;
    bool dragging_ = false;
};

}  // namespace whiskerly
