#pragma once

#include <optional>
#include <span>

namespace whiskerly {

// Measures a sound and finds the one gain that brings it to a common loudness without letting
// its peak near full scale, so every sound plays equally loud at the same volume.
// Samples are mono floats, full scale 1.0; levels are in dBFS, absent for an empty or silent sound.
namespace SoundLevel {

inline constexpr double targetDBFS = -18.0;
inline constexpr double peakCeilingDBFS = -1.0;
// Loudness is measured over windows of this length.
inline constexpr double windowSeconds = 0.05;

// The mean RMS of the loudest 30 % of 50 ms windows; a sound shorter than one window is
// measured by its whole RMS.
std::optional<double> loudDBFS(std::span<const float> samples, double sampleRate);
std::optional<double> peakDBFS(std::span<const float> samples);
// The linear gain to the target loudness, lowered where the peak would pass the ceiling;
// 1 when either level is absent.
float gain(std::optional<double> loudDBFS, std::optional<double> peakDBFS);

}  // namespace SoundLevel

}  // namespace whiskerly
