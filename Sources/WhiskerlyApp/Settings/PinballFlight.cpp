/*
 * Carries the ball through its phases: resting, dragging, bouncing, returning and resting again.
 * Drag samples set the position and the speed, a release starts the bounce, and the bounce ends in
 * a glide home; reduced motion goes from the release straight to the glide. Bounce and glide share
 * one timer, so starting either replaces the other, and a new drag stops both. Listeners follow
 * through signals sent only on a real change.
 */
#include "Settings/PinballFlight.h"

#include "Platform/Clock.h"
#include "Platform/CoordinatorTimer.h"
#include "Settings/PinballSounds.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace whiskerly {

PinballFlight::PinballFlight(const Clock& clock, std::unique_ptr<PinballSounds> sounds, TimerFactory makeTimer,
                             QObject* parent)
    : QObject(parent), clock_(clock), sounds_(std::move(sounds)), makeTimer_(std::move(makeTimer)),
      startedAt_(clock.now()) {
    if (!makeTimer_) makeTimer_ = [] { return std::make_unique<QtCoordinatorTimer>(); };
}

PinballFlight::~PinballFlight() { stop(); }

bool PinballFlight::isRunning() const { return timer_ && timer_->isActive(); }

void PinballFlight::drag(QPointF location) {
    stop();
    const Date now = clock_.now();
    if (lastDrag_) {
        const auto& [previous, at] = *lastDrag_;
        // The lower limit keeps two samples with the same time, or a clock that stepped back, from
        // dividing by zero or reversing the speed.
        const double interval = std::max(now - at, shortestSampleInterval);
        dragVelocity_ = (location - previous) / interval;
    } else {
        // A drag's first sample has no speed of its own; the last drag's must not carry over.
        dragVelocity_ = {};
    }
    lastDrag_ = {location, now};
    // std::clamp needs its low bound no higher than its high one. In an area narrower than two
    // margins both become the margin, which pins the ball there.
    const double maxX = std::max(bounds_.width() - edgeMargin, edgeMargin);
    const double maxY = std::max(bounds_.height() - edgeMargin, edgeMargin);
    setPosition({std::clamp(location.x(), edgeMargin, maxX), std::clamp(location.y(), edgeMargin, maxY)});
    setPhase(Phase::dragging);
}

void PinballFlight::release() {
    // Only the sample is forgotten; the speed it produced is still needed for the launch below.
    lastDrag_.reset();
    if (reduceMotion_) {
        returnHome();
        return;
    }
    const double speed = std::hypot(dragVelocity_.x(), dragVelocity_.y());
    // One factor for both axes caps the speed and keeps the direction: at twice the cap, each
    // component is halved.
    const double scale = speed > launchCap ? launchCap / speed : 1;
    ball_ = {position_.x(), position_.y(), dragVelocity_.x() * scale, dragVelocity_.y() * scale};
    if (sounds_) sounds_->launch(std::min(speed * scale / Pinball::loudSpeed, 1.0));
    setPhase(Phase::bouncing);
    startedAt_ = clock_.now();
    run([this](double dt) { bounce(dt); });
}

void PinballFlight::bounce(double dt) {
    const Pinball::Ball before = ball_;
    ball_ = Pinball::step(ball_, dt, {bounds_.width(), bounds_.height()}, radius);
    // A hit is found by comparing the ball before and after the step, so the old state must be
    // copied first.
    if (const auto strength = Pinball::impact(before, ball_); strength && sounds_) sounds_->bump(*strength);
    setPosition({ball_.x, ball_.y});
    // The time limit, counted from the release, sends home a ball that has not settled by then.
    if (Pinball::isSettled(ball_) || clock_.now() - startedAt_ > Pinball::flightLimit) returnHome();
}

void PinballFlight::returnHome() {
    glideFrom_ = position_;
    setPhase(Phase::returning);
    startedAt_ = clock_.now();
    run([this](double) { glideFrame(); });
}

void PinballFlight::glideFrame() {
    const double duration = reduceMotion_ ? reducedGlideSeconds : glideSeconds;
    const double progress = (clock_.now() - startedAt_) / duration;
    // Runs before home_ is read, so a home that moves during the glide is followed and the ball
    // does not land on an old spot.
    if (refreshHome) refreshHome();
    setPosition({Pinball::glide(glideFrom_.x(), home_.x(), progress), Pinball::glide(glideFrom_.y(), home_.y(), progress)});
    if (progress < 1) return;
    // The timer stops before the phase changes, so a handler of the resting signal already finds
    // the flight not running.
    stop();
    setPhase(Phase::resting);
    if (sounds_) sounds_->home();
}

void PinballFlight::run(std::function<void(double)> action) {
    stop();
    // Starting the frame clock here keeps the time before this run out of the first step.
    lastFrame_ = clock_.now();
    if (!timer_) timer_ = makeTimer_();
    QPointer<PinballFlight> self(this);
    timer_->start(frameInterval, 0, true, [self, action = std::move(action)] {
        if (!self) return;
        const Date now = self->clock_.now();
        // A clock that goes back gives a step of 0, and a stalled event loop gives at most the
        // longest step, so the ball does not leap after a pause.
        const double dt = std::clamp(now - self->lastFrame_, 0.0, longestStep);
        self->lastFrame_ = now;
        action(dt);
    });
}

void PinballFlight::stop() {
    if (timer_) timer_->stop();
}

void PinballFlight::setPhase(Phase phase) {
    if (phase_ == phase) return;
    // Stored before the signal, so handlers that read the phase back, as the ball's handle does
    // when it paints, get the new one.
    phase_ = phase;
    emit phaseChanged(phase);
}

void PinballFlight::setPosition(QPointF position) {
    if (position_ == position) return;
    const QPointF from = position_;
    position_ = position;
    emit positionChanged(from, position);
}

}  // namespace whiskerly
