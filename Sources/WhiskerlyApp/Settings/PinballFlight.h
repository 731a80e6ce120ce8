#pragma once

#include "Platform/Date.h"
#include "Settings/Pinball.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>

namespace whiskerly {

class Clock;
class CoordinatorTimer;
class PinballSounds;

// The Now ball's flight: dragged about, thrown with the drag's speed, bouncing off the edges of
// its area with knocks, and gliding home with a chime once it settles or after five seconds.
// Times are read on a steady clock, so setting the system clock never reaches the ball. One
// frame timer runs only while the ball flies or glides; at rest nothing runs. Coordinates are
// the flight area's, origin at its top-left corner. Main thread only.
class PinballFlight final : public QObject {
    Q_OBJECT
public:
    enum class Phase { resting, dragging, bouncing, returning };
    using TimerFactory = std::function<std::unique_ptr<CoordinatorTimer>()>;

    static constexpr double radius = 6;
    static constexpr double edgeMargin = 6;
    static constexpr double frameInterval = 1.0 / 60;
    static constexpr double longestStep = 0.05;
    static constexpr double shortestSampleInterval = 1.0 / 120;
    static constexpr double launchCap = 2200;
    static constexpr double glideSeconds = 0.5;
    static constexpr double reducedGlideSeconds = 0.25;

    // `clock` must outlive the flight; `sounds` may be null (silent); Qt's timers when
    // `makeTimer` is unset.
    explicit PinballFlight(const Clock& clock, std::unique_ptr<PinballSounds> sounds = nullptr,
                           TimerFactory makeTimer = {}, QObject* parent = nullptr);
    ~PinballFlight() override;

    Phase phase() const { return phase_; }
    QPointF position() const { return position_; }
    bool isRunning() const;

    // Set by the overlay: the area's size, the ball's home on the timeline, Reduce Motion.
    void setBounds(QSizeF bounds) { bounds_ = bounds; }
    QSizeF bounds() const { return bounds_; }
    void setHome(QPointF home) { home_ = home; }
    QPointF home() const { return home_; }
    void setReduceMotion(bool on) { reduceMotion_ = on; }

    // A pointer sample of a drag in progress; accepted in any phase (it stops a flight).
    void drag(QPointF location);
    // Ends the drag: the throw, or straight home under Reduce Motion.
    void release();

    // Asked at every glide frame, before `home` is read, so the glide follows a moving home.
    std::function<void()> refreshHome;

Q_SIGNALS:
    void phaseChanged(whiskerly::PinballFlight::Phase phase);
    // The old and the new centre.
    void positionChanged(QPointF from, QPointF to);

private:
    void setPhase(Phase phase);
    void setPosition(QPointF position);
    void run(std::function<void(double)> action);
    void stop();
    void bounce(double dt);
    void returnHome();
    void glideFrame();

    const Clock& clock_;
    std::unique_ptr<PinballSounds> sounds_;
    TimerFactory makeTimer_;
    std::unique_ptr<CoordinatorTimer> timer_;
    Phase phase_ = Phase::resting;
    QPointF position_;
    QSizeF bounds_;
    QPointF home_;
    bool reduceMotion_ = false;
    Pinball::Ball ball_;
    Date startedAt_;
    Date lastFrame_;
    QPointF glideFrom_;
    std::optional<std::pair<QPointF, Date>> lastDrag_;
    QPointF dragVelocity_;
};

}  // namespace whiskerly
