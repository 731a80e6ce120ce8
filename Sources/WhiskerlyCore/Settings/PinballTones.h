#pragma once

#include <vector>

namespace whiskerly {

class RandomSource;

// The Now ball's three sounds as mono samples at `rate` frames per second, each faded in and
// out over 2 ms, so the first sample is 0 and the last about 1/(rate x 0.002) of full level.
namespace PinballTones {

inline constexpr double launchLength = 0.12;
inline constexpr double bumpLength = 0.06;
inline constexpr double homeLength = 0.22;
// The bump's click of noise lasts this long.
inline constexpr double noiseLength = 0.004;

// A chirp sweeping up from 300 Hz, louder for a harder throw (strength 0 ... 1).
std::vector<float> launch(double strength, int rate);
// A knock whose pitch and gain grow with the strength, opened by a click of noise from `random`.
std::vector<float> bump(double strength, int rate, RandomSource& random);
// Two overlapping bell notes, always at the same level.
std::vector<float> home(int rate);

// The frequency and gain of a bump of this strength.
double bumpFrequency(double strength);
double bumpGain(double strength);
double launchGain(double strength);

}  // namespace PinballTones

}  // namespace whiskerly
