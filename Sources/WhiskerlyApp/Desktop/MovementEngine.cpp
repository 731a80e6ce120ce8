#include "Desktop/MovementEngine.h"

#include "Desktop/HopPlanner.h"

#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

double movementSmoothstep(double t) { return t * t * (3 - 2 * t); }

bool movementPointIsFinite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

MovementEngine::MovementEngine(const Clock& clock, TimerFactory makeTimer)
    : clock_(clock), makeTimer_(std::move(makeTimer)) {
    if (!makeTimer_) makeTimer_ = [] { return std::make_unique<QtCoordinatorTimer>(); };
}

MovementEngine::~MovementEngine() = default;

Point MovementEngine::currentOrigin() const { return origin ? origin() : Point{}; }

void MovementEngine::moveTo(Point point) {
    if (setOrigin) setOrigin(point);
}

void MovementEngine::putDownArc() {
    if (groundOriginInFlight_ && running_ && running_->timer) moveTo(*groundOriginInFlight_);
    groundOriginInFlight_.reset();
}

void MovementEngine::animateMovement(Movement movement) {
    putDownArc();
    // A cat on its way down to a surface lands there first: whatever comes next starts on it.
    if (running_ && running_->movement.putsDown) moveTo(running_->movement.to);
    if (running_) {
        // Dropped without its completion.
        auto replaced = std::move(running_->timer);
        if (replaced) replaced->stop();
        running_.reset();
    }
    rideInFlight_ = false;
    ++generation_;

    Running run;
    run.from = currentOrigin();
    if (!std::isfinite(movement.duration)) movement.duration = 0;
    if (!std::isfinite(movement.arcHeight)) movement.arcHeight = 0;
    if (!movementPointIsFinite(movement.to)) movement.to = run.from;  // nowhere to go: arrive in place
    run.movement = std::move(movement);
    run.start = clock_.now();
    run.timer = makeTimer_();
    CoordinatorTimer* timer = run.timer.get();
    running_ = std::move(run);
    const unsigned generation = generation_;
    timer->start(tickInterval, 0, true, [this, generation] {
        if (generation == generation_ && running_) tick();
    });
}

void MovementEngine::cancelMovement() {
    rideInFlight_ = false;
    if (!running_) return;
    putDownArc();
    auto ending = std::move(running_->timer);
    if (ending) ending->stop();
    running_.reset();
    ++generation_;
}

void MovementEngine::tick() {
    Running& run = *running_;
    const Date now = clock_.now();
    double elapsed = now - run.start;
    // A clock that went back (or gives nonsense) keeps the progress made instead of running
    // the movement backwards; the rest of it then takes its normal time.
    if (!std::isfinite(elapsed) || elapsed < run.elapsed) {
        elapsed = run.elapsed;
        run.start = now - elapsed;
    }
    run.elapsed = elapsed;

    const Movement& m = run.movement;
    const double t = m.duration > 0 ? std::min(elapsed / m.duration, 1.0) : 1.0;
    double e = m.easing ? m.easing(t) : movementSmoothstep(t);
    if (!std::isfinite(e)) e = t;
    const double x = run.from.x + (m.to.x - run.from.x) * e;
    const double groundY = run.from.y + (m.to.y - run.from.y) * e;
    const double y = groundY + HopPlanner::arcLift(t, m.arcHeight);

    const unsigned generation = generation_;
    const std::weak_ptr<bool> alive = alive_;
    auto stillCurrent = [&] { return !alive.expired() && generation == generation_ && running_; };

    if (m.arcHeight > 0)
        groundOriginInFlight_ = Point{x, groundY};
    else
        groundOriginInFlight_.reset();
    moveTo({x, y});
    if (!stillCurrent()) return;
    if (m.cycleRate) {
        const auto cycleRate = m.cycleRate;  // the callback may replace the movement
        cycleRate(t);
        if (!stillCurrent()) return;
    }
    if (t < 1) return;

    // Arrival. The timer is stopped first and destroyed last, after the callbacks, since this
    // runs inside its action.
    auto ending = std::move(running_->timer);
    if (ending) ending->stop();
    Movement arrived = std::move(running_->movement);
    running_.reset();
    groundOriginInFlight_.reset();
    ++generation_;
    if (arrived.revalidateAtEnd && !(isDragging && isDragging()) && revalidatePlacement) {
        revalidatePlacement();
        if (alive.expired()) return;
    }
    if (arrived.completion) arrived.completion();
}

}  // namespace whiskerly
