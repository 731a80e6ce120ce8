/*
 * Advances a ball by one time step, using values in and values out, and reads events from the
 * result. A step damps the speed, moves the ball, then treats x and y as independent walls;
 * comparing the states before and after that step gives the hit strength.
 */
#include "Settings/Pinball.h"

#include <algorithm>
#include <cmath>

namespace whiskerly::Pinball {

namespace {

void bounceAxis(double& position, double& velocity, double radius, double limit) {
    // With radius 10, position 4 mirrors to 16 and velocity -100 becomes 92. Taking the absolute
    // value sends the ball inward whichever way it was heading.
    if (position < radius) {
        position = radius + (radius - position);
        velocity = std::fabs(velocity) * restitution;
    }
    if (position > limit) {
        position = limit - (position - limit);
        velocity = -std::fabs(velocity) * restitution;
    }
    // A mirror past the opposite wall, or an area narrower than the ball.
    position = std::min(limit, std::max(radius, position));
}

}  // namespace

Ball step(const Ball& ball, double dt, const Bounds& bounds, double radius) {
    // Because the decay is exponential, two half steps slow the ball exactly as much as one whole
    // step.
    const double k = std::exp(-damping * dt);
    Ball next = ball;
    next.vx *= k;
    next.vy *= k;
    next.x += next.vx * dt;
    next.y += next.vy * dt;
    bounceAxis(next.x, next.vx, radius, std::max(bounds.width - radius, radius));
    bounceAxis(next.y, next.vy, radius, std::max(bounds.height - radius, radius));
    return next;
}

bool isSettled(const Ball& ball) { return std::hypot(ball.vx, ball.vy) < settleSpeed; }

std::optional<double> impact(const Ball& before, const Ball& after) {
    std::optional<double> speed;
    if ((before.vx > 0) != (after.vx > 0) && std::fabs(before.vx) > quietSpeed) speed = std::fabs(before.vx);
    if ((before.vy > 0) != (after.vy > 0) && std::fabs(before.vy) > quietSpeed)
        speed = std::max(speed.value_or(0), std::fabs(before.vy));
    if (!speed) return std::nullopt;
    // A hit at 800 gives 0.5; 1600 and above give 1.
    return std::min(*speed / loudSpeed, 1.0);
}

double glide(double from, double to, double progress) {
    const double p = std::clamp(progress, 0.0, 1.0);
    const double rest = 1 - p;
    // Halfway through, 1 - 0.5 cubed puts the value at 0.875 of the distance.
    return from + (to - from) * (1 - rest * rest * rest);
}

}  // namespace whiskerly::Pinball
