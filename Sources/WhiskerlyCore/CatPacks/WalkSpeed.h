#pragma once

#include "Platform/ClosedRange.h"

#include <QString>
#include <optional>

namespace whiskerly {

// The walking speed model: one stride per walk cycle so the feet do not slide, a short
// smooth ramp at both ends of every leg, and a walk cycle slowed in step with the travel.
// Pure; a "valid" stride or body size is present, finite and above 0.
namespace WalkSpeed {

inline constexpr double strollSpeedPerBox = 3.0 / 28.0;  // box widths per second at the reference body
inline constexpr ClosedRange<double> cycleSecondsRange{1.1, 1.8};
inline constexpr double defaultCycleSeconds = 1.5;
inline constexpr double referenceBodyPixels = 283;   // on a 512-pixel canvas
inline constexpr double referenceCanvasPixels = 512;
inline constexpr ClosedRange<double> strollPaceVariation{0.9, 1.1};
inline constexpr double fallbackSpeed = 50;  // points per second
inline constexpr ClosedRange<double> fallbackSpeedRange{35, 65};
inline constexpr ClosedRange<double> clampRange{10, 120};  // points per second
inline constexpr double briskPace = 2;
inline constexpr double rampSeconds = 0.35;
inline constexpr double minimumWalkDistance = 1;  // points

// Fixed cycle lengths by look id, seconds; none for other looks.
std::optional<double> cycleSecondsByLook(const QString& lookID);

// Seconds of one walk cycle: a look's fixed value, else 1.5 without a valid stride or canvas,
// else the stride over the stroll speed, clamped to 1.1 ... 1.8.
double cycleSeconds(std::optional<double> stridePixels, int canvasWidth, const std::optional<QString>& lookID,
                    std::optional<double> bodyPixels);
double walkFPS(int framesPerCycle, double cycleSeconds);
// The stride-matched speed, clamped to 10 ... 120 points per second; none without a valid
// stride or with a canvas, fps, frame count or box not above 0.
std::optional<double> pointsPerSecond(std::optional<double> stridePixels, int canvasWidth, double boxSize, double fps,
                                      int framesPerCycle);

// Speed profile of a leg of duration D (ramps of min(D/2, 0.35) s at both ends): the share of
// the peak speed at fraction f, and the travelled share of the leg. A duration that is not a
// positive finite number counts as no duration; a fraction that is not a number as 0.
double walkSpeedFraction(double atFraction, double duration);
double walkTravelFraction(double atFraction, double duration);

double walkDistance(double peakSpeed, double duration);
// The inverse of `walkDistance`; 0 without a positive peak or a finite answer.
double walkDuration(double distance, double peakSpeed);
// The walk cycle's playback rate, never below a quarter of the pace.
double walkCycleRate(double atFraction, double duration, double pace);

// The parabolic family, no walk uses it.
double distance(double peakSpeed, double duration);
double cycleRate(double atFraction);
double pacedCycleRate(double atFraction, double pace);
double distanceCycleRate(double atFraction, double distanceRatio);
double distanceRatio(double actual, double planned);

}  // namespace WalkSpeed
}  // namespace whiskerly
