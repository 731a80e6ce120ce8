/*
 * Derives cycle length, frame rate, ground speed and leg timing from a look's measurements,
 * holding no state. The stride sets the cycle length, which sets the frame rate, which with the
 * box size sets the speed; the caller passes each result on. `walkTravelFraction` is the integral
 * of `walkSpeedFraction`, and `walkDistance` and `walkDuration` assume the same ramps, so these
 * four must change together.
 */
#include "CatPacks/WalkSpeed.h"

#include <algorithm>
#include <cmath>

namespace whiskerly::WalkSpeed {

namespace {

bool walkSpeedIsValid(std::optional<double> value) { return value && std::isfinite(*value) && *value > 0; }

bool walkSpeedHasDuration(double duration) { return std::isfinite(duration) && duration > 0; }

// NaN is tested first because std::clamp would hand it back unchanged.
double walkSpeedUnit(double fraction) { return std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0); }

double walkSpeedSmoothstep(double u) { return u * u * (3 - 2 * u); }

// The travelled share of a ramp of length r after u of it, before dividing by the leg's
// effective length.
double walkSpeedRampArea(double r, double u) { return r * (u * u * u - u * u * u * u / 2); }

}  // namespace

std::optional<double> cycleSecondsByLook(const QString& lookID) {
    if (lookID == QStringLiteral("white-black-patches")) return 2.0;
    return std::nullopt;
}

double cycleSeconds(std::optional<double> stridePixels, int canvasWidth, const std::optional<QString>& lookID,
                    std::optional<double> bodyPixels) {
    // A fixed length returns before the clamp below, which is how 2.0 can exceed the upper bound
    // of 1.8.
    if (lookID)
        if (const auto fixed = cycleSecondsByLook(*lookID)) return *fixed;
    if (!walkSpeedIsValid(stridePixels) || canvasWidth < 1) return defaultCycleSeconds;
    const double canvas = canvasWidth;
    // The speed scales with the body's share of the canvas, so a body half the reference size
    // strolls half as fast. A stride of 80 on a 512 canvas with a body of 283 gives 0.156 / 0.107,
    // about 1.46 seconds.
    const double speedPerBox = walkSpeedIsValid(bodyPixels)
                                   ? strollSpeedPerBox * (*bodyPixels / canvas) / (referenceBodyPixels / referenceCanvasPixels)
                                   : strollSpeedPerBox;
    const double raw = (*stridePixels / canvas) / speedPerBox;
    if (std::isnan(raw)) return defaultCycleSeconds;
    return cycleSecondsRange.clamp(raw);
}

double walkFPS(int framesPerCycle, double cycleSeconds) {
    // The floor of 0.1 prevents a division by zero. NaN needs its own test, since std::max returns
    // its first argument when the comparison fails.
    const double seconds = std::isnan(cycleSeconds) ? 0.1 : std::max(cycleSeconds, 0.1);
    return std::max(framesPerCycle, 1) / seconds;
}

std::optional<double> pointsPerSecond(std::optional<double> stridePixels, int canvasWidth, double boxSize, double fps,
                                      int framesPerCycle) {
    // The negated comparisons also reject NaN, which `fps <= 0` would let through.
    if (!walkSpeedIsValid(stridePixels) || canvasWidth <= 0 || !(fps > 0) || framesPerCycle <= 0 || !(boxSize > 0))
        return std::nullopt;
    // One cycle lasts framesPerCycle / fps seconds and covers one stride scaled to the box: 12
    // fps, a box of 200, a stride of 80 on 512 and 16 frames give about 23.4.
    const double raw = fps * boxSize * (*stridePixels / canvasWidth) / framesPerCycle;
    if (std::isnan(raw)) return std::nullopt;
    return clampRange.clamp(raw);
}

double walkSpeedFraction(double atFraction, double duration) {
    if (!walkSpeedHasDuration(duration)) return 1;
    // A leg shorter than 0.7 s has no cruising part: its two ramps meet in the middle.
    const double r = std::min(duration / 2, rampSeconds);
    if (r <= 0) return 1;
    const double t = duration * walkSpeedUnit(atFraction);
    const double u = std::clamp(std::min(t, duration - t) / r, 0.0, 1.0);
    return walkSpeedSmoothstep(u);
}

double walkTravelFraction(double atFraction, double duration) {
    const double f = walkSpeedUnit(atFraction);
    if (!walkSpeedHasDuration(duration)) return f;
    const double r = std::min(duration / 2, rampSeconds);
    // Each ramp covers half of what the peak speed would in that time, so the two together cost
    // one r.
    const double effective = duration - r;
    const double t = duration * f;
    // The three branches must agree where they meet. For 2 s, r is 0.35 and the effective length
    // 1.65; at t = 0.35 this branch and the next both give 0.175 / 1.65, about 0.106.
    if (t <= r) return walkSpeedRampArea(r, t / r) / effective;
    if (t < duration - r) return (r / 2 + t - r) / effective;
    return 1 - walkSpeedRampArea(r, (duration - t) / r) / effective;
}

double walkDistance(double peakSpeed, double duration) {
    if (!walkSpeedHasDuration(duration)) return 0;
    return peakSpeed * (duration - std::min(duration / 2, rampSeconds));
}

double walkDuration(double distance, double peakSpeed) {
    if (!(peakSpeed > 0)) return 0;
    const double q = std::max(distance, 0.0) / peakSpeed;
    if (!std::isfinite(q)) return 0;  // no usable answer: the same as no peak
    // Short legs are all ramp and take twice the cruising time. With a peak of 50, a distance of
    // 100 gives 2 + 0.35 s and a distance of 10 gives 0.4 s; at q = 0.35 both forms give 0.7.
    return q >= rampSeconds ? q + rampSeconds : 2 * q;
}

double walkCycleRate(double atFraction, double duration, double pace) {
    const double m = pace > 0 ? pace : 0;
    if (!walkSpeedHasDuration(duration)) return m;
    // The travel speed is 0 at both ends of a leg; the floor keeps the cycle turning there.
    return std::max(walkSpeedFraction(atFraction, duration), 0.25) * m;
}

// Two thirds is the mean of the parabola 4f(1 - f) over the leg.
double distance(double peakSpeed, double duration) { return peakSpeed * duration * 2.0 / 3.0; }

double cycleRate(double atFraction) {
    const double f = walkSpeedUnit(atFraction);
    return std::clamp(4 * f * (1 - f), 0.25, 1.0);
}

double pacedCycleRate(double atFraction, double pace) { return pace > 0 ? pace * cycleRate(atFraction) : 0; }

double distanceCycleRate(double atFraction, double distanceRatio) {
    if (!std::isfinite(distanceRatio) || distanceRatio <= 0) return 0;
    return cycleRate(atFraction) * std::clamp(distanceRatio, 0.0, 1.0);
}

double distanceRatio(double actual, double planned) {
    // The sign of the travel is ignored, and a move shorter than 1 counts as none: -30 of a
    // planned 40 gives 0.75.
    if (planned > 0 && std::abs(actual) >= 1) return std::min(std::abs(actual) / planned, 1.0);
    return 0;
}

}  // namespace whiskerly::WalkSpeed
