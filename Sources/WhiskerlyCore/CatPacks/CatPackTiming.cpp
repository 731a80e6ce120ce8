/*
 * Picks a fixed frame rate for a list of durations and says how often to repeat each frame.
 * convert() tries a rate taken from the shortest duration, then the fixed candidates; evaluate()
 * scores each by how far the clip's total length drifts.
 */
#include "CatPacks/CatPackTiming.h"

#include <algorithm>
#include <cmath>

namespace whiskerly::CatPackTiming {

namespace {

struct Candidate {
    double fps;
    std::vector<int> repeats;
    // Milliseconds between the clip's length at this rate and the wanted total.
    double error;
};

Candidate evaluate(double fps, const std::vector<double>& durations, double total) {
    Candidate candidate{fps, {}, 0};
    candidate.repeats.reserve(durations.size());
    long long frames = 0;
    for (double duration : durations) {
        // Rounds to the nearest count, but at least one so no frame vanishes. At 20 fps, 100 ms
        // gives 2 and 50 ms gives 1: 3 frames last 150 ms, an error of 0.
        const int repeat = std::max(1, int(std::floor(fps * duration / 1000.0 + 0.5)));
        candidate.repeats.push_back(repeat);
        frames += repeat;
    }
    candidate.error = std::abs(double(frames) / fps * 1000.0 - total);
    return candidate;
}

}  // namespace

Timing convert(const std::vector<int>& durationsMs) {
    if (durationsMs.empty()) return Timing{1, {}};
    std::vector<double> durations;
    durations.reserve(durationsMs.size());
    for (int ms : durationsMs) durations.push_back(double(std::max(ms, 1)));
    double total = 0;
    for (double d : durations) total += d;
    const double shortest = *std::min_element(durations.begin(), durations.end());

    // Shortest 70 ms gives 14.29; anything under about 42 ms is capped at 24. Durations were
    // raised to at least 1, so the division is defined.
    std::vector<double> rates{std::round(std::min(1000.0 / shortest, 24.0) * 100.0) / 100.0};
    for (double fps : candidateFPS)
        if (std::find(rates.begin(), rates.end(), fps) == rates.end()) rates.push_back(fps);

    Candidate best = evaluate(rates.front(), durations, total);
    for (size_t i = 1; i < rates.size(); ++i) {
        Candidate next = evaluate(rates[i], durations, total);
        const bool clearlyBetter = next.error < best.error - 1e-9;
        const bool tieButSlower = std::abs(next.error - best.error) <= 1e-9 && next.fps < best.fps;
        if (clearlyBetter || tieButSlower) best = std::move(next);
    }
    return Timing{best.fps, std::move(best.repeats)};
}

}  // namespace whiskerly::CatPackTiming
