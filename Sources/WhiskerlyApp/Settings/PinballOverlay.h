#pragma once

#include "Theme/FramePresenter.h"

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <optional>
#include <utility>

namespace whiskerly {

class PinballFlight;

// Lies over the whole "Working Hours" content (the flight's area), above its children, and
// draws the ball while it is away from home. Takes no pointer events and is hidden from
// assistive technologies. Each move repaints only the ball's old and new squares.
//
// While the ball is away the overlay paints opaque, over a copy of the content made when the
// ball left home, so a frame repaints none of the cards, rows and labels beneath it. The copy is
// made again after input into the content (a hover, a press, a key), a tick, a new layout or
// appearance; at home the content is painted live again. Content with a graphics effect, or
// still moving (`contentMoving`), is never copied: the ball then flies see-through.
//
// With a frame presenter, a frame over a current copy hands the presenter the ball's old and new
// squares drawn over that copy, and Qt repaints and flushes nothing; Qt still paints when the
// presenter refuses, when the window is exposed and once the ball is home.
class PinballOverlay final : public QWidget {
    Q_OBJECT
public:
    // Covers `area` and follows its size; `flight` must outlive the overlay.
    PinballOverlay(PinballFlight& flight, QWidget* area);
    ~PinballOverlay() override;

    // Where the ball rests, in the area's coordinates; nothing while it cannot be placed.
    std::function<std::optional<QPointF>()> homeProvider;
    // True while something in the content animates (a copy would stop it).
    std::function<bool()> contentMoving;

    // Tells the flight the area's size, the home point and Reduce Motion.
    void sync();
    // Raises the overlay above the area's other children unless it is there already.
    void keepOnTop();

    bool paintsOpaque() const { return testAttribute(Qt::WA_OpaquePaintEvent); }
    int backdropsMade() const { return backdropsMade_; }
    void setFramePresenter(FramePresenter presenter);
    // Frames handed to the presenter.
    int framesPresented() const { return framesPresented_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void moved(QPointF from, QPointF to);
    void phaseChanged();
    void cover();
    bool backdropCurrent() const;
    bool backdropCurrent(QPoint origin) const;
    bool contentCopies() const;
    void makeBackdrop();
    void dropBackdrop();
    void refreshBackdrop();
    void queueRefresh();
    bool presentDirectly(QRect from, QRect to);
    QRect canvasFor(QRect area) const;
    const QImage& composed(QRect area, double ratio);
    // Qt's copy of the window lags the screen: the whole overlay is painted through Qt again.
    void catchUpToolkit();

    PinballFlight& flight_;
    bool dark_ = false;
    QImage backdrop_;
    QPoint backdropAt_;
    bool capturing_ = false;
    bool refreshQueued_ = false;
    int backdropsMade_ = 0;
    FramePresenter presenter_;
    PresentedWindow presentedWindow_;
    // The screen shows a frame Qt's copy of the window lacks: an expose must repaint it first.
    bool toolkitBehind_ = false;
    int framesPresented_ = 0;
    // The picture a frame is composed in, kept between frames, and the ball drawn into it.
    QImage canvas_;
    QPixmap ball_;
    // The overlay's window and its place there, while the backdrop is current and nothing moved.
    std::optional<std::pair<QPointer<QWidget>, QPoint>> place_;
    static constexpr int canvasStep = 16;
};

}  // namespace whiskerly
