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
// Below this a sound is next to silence: raising it to the target would turn its noise (or a
// float file's denormals) into a loud burst, so it is left as it is.
inline constexpr double quietestDBFS = -70.0;

// The mean RMS of the loudest 30 % of 50 ms windows; a sound shorter than one window is
// measured by its whole RMS. Not finite when the samples are not (NaN, infinity).
std::optional<double> loudDBFS(std::span<const float> samples, double sampleRate);
// Non-finite samples other than infinity are passed over.
std::optional<double> peakDBFS(std::span<const float> samples);
// Whether a sound of this loudness is brought to the target: present, finite and not below
// `quietestDBFS`.
bool canLevel(std::optional<double> loudDBFS);
// The linear gain to the target loudness, lowered where the peak would pass the ceiling;
// 1 when the sound cannot be levelled or the peak is absent or not finite. Always finite.
float gain(std::optional<double> loudDBFS, std::optional<double> peakDBFS);

}  // namespace SoundLevel

}  // namespace whiskerly
