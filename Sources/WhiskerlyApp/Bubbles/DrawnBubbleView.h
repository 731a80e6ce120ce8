#pragma once

#include "Bubbles/BubbleDelay.h"
#include "Bubbles/BubbleTimeline.h"
#include "Bubbles/DrawnBubbleGeometry.h"
#include "Bubbles/DrawnBubbleTheme.h"
#include "Platform/CoordinatorTimer.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAbstractButton;

namespace whiskerly {

// What the view paints at one moment; a function of its clock, so tests can read it.
struct DrawnBubbleFrame {
    int cloudFrame = -1;    // index into the cloud images of `cloudClip`; -1: none
    int tailFrame = -1;     // index into the tail images of `tailClip`; -1: none
    enum class Clip { idle, dismiss, tailIdle, tailIn, tailOut };
    Clip cloudClip = Clip::idle;
    Clip tailClip = Clip::tailIdle;
    bool tailVisible = true;
    double cloudScale = 1;
    double cloudOpacity = 1;
    double contentOpacity = 1;
    double viewOpacity = 1;
    double lift = 0;  // points the bubble floats up inside its headroom
    bool operator==(const DrawnBubbleFrame&) const = default;
};

// One drawn bubble: the cloud and trail painted from the art's frames, scaled once to device
// pixels, with the text widget on top. It grows in, floats within a 6-point headroom above
// itself (the window never moves for it), holds still while the pointer is over it or its
// window moves, and plays its leave before telling its owner. It repaints only while
// something animates. Main thread only.
class DrawnBubbleView : public QWidget {
    Q_OBJECT
public:
    static constexpr double headroom = 6;
    static constexpr double frameInterval = 1.0 / 30;
    static constexpr double hoverInterval = 0.1;
    static constexpr double holdAfterMove = 0.5;
    static constexpr double driftHeight = 6;
    static constexpr double driftDuration = 1.8;
    static constexpr double settleDuration = 0.2;

    enum class Float { still, floats };
    enum class TailSide { asDrawn, mirrored };

    // Monotonic seconds.
    using Now = std::function<double()>;

    // `text` (may be null) becomes a child placed on the text box. `now` and `delay` default
    // to the steady clock and main-thread timers.
    DrawnBubbleView(DrawnBubbleTheme theme, const BubbleFit& fit, MotionLevel motion, Float floats, BubbleTrail trail,
                    TailSide tailSide, QWidget* text, QWidget* parent = nullptr, Now now = {}, BubbleDelay delay = {});
    ~DrawnBubbleView() override;

    const DrawnBubbleGeometry& geometry() const { return geometry_; }
    const BubbleTimeline& timeline() const { return timeline_; }
    bool isInteractive() const { return interactive_; }
    bool isHolding() const { return holding_; }
    // Something moves, so frames are being painted.
    bool isAnimating() const;
    // How long the next frame may wait: a tick while anything else animates, and while only the
    // drift moves, until its lift reaches another device pixel (half a second at most).
    double secondsToNextChange() const;

    // Starts the show; call once, right after the window shows.
    void playShow();
    // Starts the leave; `completion` runs when it has played out.
    void playLeave(std::function<void()> completion);
    // Drops every pending step and the hover poll. In a leave it finishes the leave at once,
    // so the owner's completion still comes and no panel is stranded.
    void cancelPending();
    // Moves the trail so its tip stands over `headX` (view coordinates); nothing without one.
    void aimTrail(double headX);

    // What would be painted now.
    DrawnBubbleFrame frameAt(double t) const;
    // The part that takes clicks, in the view's coordinates: nothing while not interactive;
    // with answer links only their areas, else the cloud (never the trail below it).
    QRegion inputRegion() const;
    // Where each answer link of the text takes clicks, in the view's coordinates and display
    // order: the text's link area over the whole height the float can carry it. The areas
    // stay put while the words drift, so a press and its release meet the same link whatever
    // the float or the hold did in between.
    std::vector<QRectF> linkAreas() const;
    // The pixels the current frame shows (cloud and trail), in the view's coordinates.
    const QRegion& drawnRegion() const { return drawnRegion_; }
    // One hover poll: the pointer and the window's origin, in global coordinates.
    void checkHover(QPoint pointer, QPoint windowOrigin);
    // Where the hover poll learns the pointer's place (default: the window system, a round
    // trip) and the system's count of pointer events, which spares that while it stands still.
    void setPointerSource(std::function<QPoint()> position, std::function<std::optional<quint32>()> events);
    // The poll the hover timer runs.
    void pollHover();

    // The tail picture's left edge after aiming.
    double tailLeft() const { return tailLeft_; }

signals:
    void inputRegionChanged();
    void drawnRegionChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DrawnBubbleFrame pixelFrame() const;
    std::optional<size_t> linkAt(QPointF point) const;
    void releasePress();
    // The drawn pixels of one scaled picture, read once.
    const QRegion& maskOf(const QImage& image, bool mirrored) const;
    const QImage* image(DrawnBubbleFrame::Clip clip, int index) const;
    void updateDrawnRegion(const DrawnBubbleFrame& frame);
    // The frame last handed to the screen; a tick that would paint the same one paints nothing.
    std::optional<DrawnBubbleFrame> lastApplied_;
    enum class Phase { created, showing, leaving, done };

    void schedule(double after, std::function<void()> step);
    void setInteractive(bool on);
    void startFloating();
    void drift(double t);
    void settle(double t);
    void refreshFrameTimer();
    // Seconds after the show starts when its last part (grow-in, tail, text fade) has ended.
    double showEnd() const;
    // Brings the text's fade and float up to the clock and asks for a paint.
    void applyFrame();
    double liftAt(double t) const;
    static int clipFrame(double elapsed, size_t count, double fps);

    DrawnBubbleTheme theme_;
    DrawnBubbleGeometry geometry_;
    BubbleTimeline timeline_;
    bool reduced_;
    bool floats_;
    bool mirroredTail_;
    Now now_;
    BubbleDelay delay_;

    // Frames scaled once to device pixels.
    std::vector<QImage> idle_, dismiss_, tailIdle_, tailIn_, tailOut_;

    QPointer<QWidget> content_;
    // The text's answer links and the one pressed, until its release.
    std::vector<QPointer<QAbstractButton>> links_;
    std::optional<size_t> pressedLink_;
    QRegion drawnRegion_;
    mutable std::map<std::pair<const QImage*, bool>, QRegion> masks_;
    Phase phase_ = Phase::created;
    double showAt_ = 0;
    double leaveAt_ = 0;
    bool interactive_ = false;
    bool floating_ = false;
    bool holding_ = false;
    std::optional<double> driftFrom_;
    std::optional<std::pair<double, double>> settleFrom_;  // (time, lift)
    std::optional<QPoint> lastOrigin_;
    std::function<QPoint()> pointerPosition_;
    std::function<std::optional<quint32>()> pointerEvents_;
    std::optional<QPoint> lastPointer_;
    std::optional<quint32> lastPointerEvents_;
    bool askPointerAgain_ = false;
    double lastMovedAt_ = -1e9;
    double tailLeft_ = 0;
    std::function<void()> completion_;
    int epoch_ = 0;
    QTimer frameTimer_;
    QtCoordinatorTimer hoverTimer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace whiskerly
