#pragma once

#include <optional>

namespace whiskerly {

// The Now ball's flight as pure rules: a ball in a rectangle whose top-left corner is the
// origin (y grows downward), decelerating and bouncing off the edges. No state, no clock.
// Points, points per second, seconds.
namespace Pinball {

struct Ball {
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
    bool operator==(const Ball&) const = default;
};

struct Bounds {
    double width = 0;
    double height = 0;
    bool operator==(const Bounds&) const = default;
};

// Share of the speed a wall bounce keeps.
inline constexpr double restitution = 0.92;
// Exponential speed decay per second.
inline constexpr double damping = 0.6;
// Below this speed the ball has come to rest.
inline constexpr double settleSpeed = 40;
// The longest flight before the ball goes home whatever its speed.
inline constexpr double flightLimit = 5;
// A hit counts only above this speed along its axis.
inline constexpr double quietSpeed = 60;
// The hit speed of full strength.
inline constexpr double loudSpeed = 1600;

// Damps, moves, then mirrors at the walls (low wall first) and clamps into the limits; a bounds
// smaller than the ball holds it at `radius`. Allocates nothing.
Ball step(const Ball& ball, double dt, const Bounds& bounds, double radius);
bool isSettled(const Ball& ball);
// The strength (0 ... 1) of a wall hit between two consecutive states; nothing when no axis
// turned round faster than `quietSpeed`.
std::optional<double> impact(const Ball& before, const Ball& after);
// One coordinate of the cubic ease-out home; progress is clamped to 0 ... 1.
double glide(double from, double to, double progress);

}  // namespace Pinball

}  // namespace whiskerly
