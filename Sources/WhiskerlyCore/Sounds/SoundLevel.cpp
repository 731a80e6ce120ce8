/*
 * Measures how loud a run of samples is and how high it peaks, both in dBFS, and turns the two
 * into a playback factor. Silence or empty input gives no level, and a non-finite loudness gives
 * NaN; the gain step answers both with a factor of 1.
 */
#include "Sounds/SoundLevel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace whiskerly {

namespace {

// Summing in double keeps small squares from being lost in a long run.
double soundLevelSumOfSquares(std::span<const float> samples) {
    double sum = 0;
    for (float sample : samples) sum += double(sample) * double(sample);
    return sum;
}

std::optional<double> soundLevelRmsDBFS(std::span<const float> samples) {
    if (samples.empty()) return std::nullopt;
    const double meanSquare = soundLevelSumOfSquares(samples) / double(samples.size());
    if (!std::isfinite(meanSquare)) return std::numeric_limits<double>::quiet_NaN();
    if (!(meanSquare > 0)) return std::nullopt;
    return 20.0 * std::log10(std::sqrt(meanSquare));
}

}  // namespace

std::optional<double> SoundLevel::loudDBFS(std::span<const float> samples, double sampleRate) {
    // At least one sample, so the divisions by the window size below stay defined.
    const std::size_t window = std::max<std::size_t>(1, std::size_t(sampleRate * windowSeconds));
    if (samples.size() < window) return soundLevelRmsDBFS(samples);

    const std::size_t windows = samples.size() / window;  // a shorter tail is left out
    std::vector<double> levels;
    levels.reserve(windows);
    for (std::size_t i = 0; i < windows; ++i) {
        const double level = std::sqrt(soundLevelSumOfSquares(samples.subspan(i * window, window)) / double(window));
        // Sorting needs every value comparable.
        if (!std::isfinite(level)) return std::numeric_limits<double>::quiet_NaN();
        levels.push_back(level);
    }
    std::sort(levels.begin(), levels.end(), std::greater<>());

    // The loudest three tenths, rounded down but at least one: 25 windows give 7, 3 windows give
    // 1. Quiet passages and pauses therefore don't pull the level down.
    const std::size_t loudest = 3 * windows < 10 ? 1 : (3 * windows) / 10;
    double sum = 0;
    for (std::size_t i = 0; i < loudest; ++i) sum += levels[i];
    const double mean = sum / double(loudest);
    if (!(mean > 0)) return std::nullopt;
    return 20.0 * std::log10(mean);
}

std::optional<double> SoundLevel::peakDBFS(std::span<const float> samples) {
    double peak = 0;
    // The comparison with NaN is false, so a NaN sample leaves the peak as it was; an infinite one
    // makes it infinite, which gain() rejects.
    for (float sample : samples) peak = std::max(peak, std::fabs(double(sample)));
    if (!(peak > 0)) return std::nullopt;
    return 20.0 * std::log10(peak);
}

bool SoundLevel::canLevel(std::optional<double> loudDBFS) {
    return loudDBFS && std::isfinite(*loudDBFS) && *loudDBFS >= quietestDBFS;
}

float SoundLevel::gain(std::optional<double> loudDBFS, std::optional<double> peakDBFS) {
    if (!canLevel(loudDBFS) || !peakDBFS || !std::isfinite(*peakDBFS)) return 1.0f;
    // At most 52 dB up, since the loudness is not below -70 dBFS: finite.
    const double dB = std::min(targetDBFS - *loudDBFS, peakCeilingDBFS - *peakDBFS);
    return float(std::pow(10.0, dB / 20.0));
}

}  // namespace whiskerly
