#pragma once

#include "Platform/Clock.h"
#include "Platform/Geometry.h"
#include "Platform/CoordinatorTimer.h"

#include <functional>
#include <memory>
#include <optional>

namespace whiskerly {

// Moves the cat's window origin (its bottom-left corner, in points) from where it is to a
// target over a duration, 30 ticks a second: eased, optionally lifted on an arc, driving the
// walk cycle, checking the placement on arrival. One movement at a time; a new one replaces the
// running one and a cancel stops it where it is, and either way a cat in the air is first put
// down on the ground point under it. A replaced or cancelled movement never completes.
//
// Main thread only. The timer exists only while a movement runs. Each tick reads the clock, so
// a late tick catches up. Run it on a SteadyClock: the wall clock jumps when it is set (a clock
// that goes back anyway only holds the movement where it is for that tick).
class MovementEngine {
public:
    using TimerFactory = std::function<std::unique_ptr<CoordinatorTimer>()>;
    static constexpr double tickInterval = 1.0 / 30.0;

    struct Movement {
        double duration = 0;  // seconds; 0 or less (or not finite) arrives on the first tick
        Point to;
        bool revalidateAtEnd = false;
        double arcHeight = 0;  // points above the straight path at half the duration
        // Linear progress t in [0, 1] to the travelled fraction; smoothstep when unset.
        std::function<double(double)> easing;
        // Called every tick with the linear progress t.
        std::function<void(double)> cycleRate;
        std::function<void()> completion;
        // Sets the cat down on a surface (the glide after a drop): until it arrives the cat is
        // in the air, so a pose that stays in place leaves it running, and a new movement
        // starts from its end. A cancel still stops it where it is (the user took hold again).
        bool putsDown = false;
    };

    // `clock` must outlive the engine. An empty factory makes Qt timers.
    explicit MovementEngine(const Clock& clock, TimerFactory makeTimer = {});
    ~MovementEngine();
    MovementEngine(const MovementEngine&) = delete;
    MovementEngine& operator=(const MovementEngine&) = delete;

    // --- the window, set by the owner ---
    std::function<Point()> origin;
    std::function<void(Point)> setOrigin;
    // While the user drags, arrival checks no placement.
    std::function<bool()> isDragging;
    // The arrival check: put the cat back on a surface of its screen.
    std::function<void()> revalidatePlacement;

    void animateMovement(Movement movement);
    void cancelMovement();

    bool isMoving() const { return running_.has_value(); }
    bool isPuttingDown() const { return running_ && running_->movement.putsDown; }
    // The origin of the current tick without the arc lift, while an arc movement runs.
    std::optional<Point> groundOriginInFlight() const { return groundOriginInFlight_; }
    // Only the Dock ride sets it; every start and cancel clears it.
    bool rideInFlight() const { return rideInFlight_; }
    void setRideInFlight(bool inFlight) { rideInFlight_ = inFlight; }

private:
    struct Running {
        Movement movement;
        Point from;
        Date start;
        double elapsed = 0;  // at the last tick
        std::unique_ptr<CoordinatorTimer> timer;
    };

    void tick();
    void putDownArc();
    Point currentOrigin() const;
    void moveTo(Point point);

    const Clock& clock_;
    TimerFactory makeTimer_;
    std::optional<Running> running_;
    std::optional<Point> groundOriginInFlight_;
    bool rideInFlight_ = false;
    // Bumped by every start, cancel and arrival, so a tick notices when a callback replaced or
    // ended its movement.
    unsigned generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace whiskerly
