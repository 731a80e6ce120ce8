/*
 * Builds a cat call sample by sample as a sum of harmonics plus filtered noise. For each sample
 * the position in the call gives a pitch and a vowel; the pitch advances a running phase, and the
 * vowel's formants decide how strong each harmonic is. The noise passes through a band around the
 * second formant, is mixed in by the breath share, and an envelope shapes the result. Phase and
 * filter states carry over from sample to sample, so the samples must be made in order.
 */
#include "CatVoice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace whiskerly::synth {

namespace {

struct Vowel {
    std::array<double, 3> formants;
    std::array<double, 3> bandwidths;
};

constexpr Vowel catVoiceEe{{300, 2300, 3000}, {90, 140, 200}};
constexpr Vowel catVoiceAh{{750, 1300, 2600}, {110, 150, 220}};
constexpr Vowel catVoiceOw{{420, 850, 2400}, {100, 130, 220}};

Vowel catVoiceVowelAt(double u) {
    const auto mix = [](const Vowel& a, const Vowel& b, double k) {
        Vowel v;
        for (std::size_t i = 0; i < 3; ++i) {
            v.formants[i] = a.formants[i] + (b.formants[i] - a.formants[i]) * k;
            v.bandwidths[i] = a.bandwidths[i] + (b.bandwidths[i] - a.bandwidths[i]) * k;
        }
        return v;
    };
    return u < 0.45 ? mix(catVoiceEe, catVoiceAh, u / 0.45) : mix(catVoiceAh, catVoiceOw, (u - 0.45) / 0.55);
}

// Half a cosine wave is flat at both ends, so rise and fall meet at the peak without a kink.
double catVoiceGlide(double from, double to, double k) { return from + (to - from) * (0.5 - 0.5 * std::cos(pi * k)); }

double catVoicePitch(const CallShape& s, double u) {
    if (u < s.peakAt) return catVoiceGlide(s.startPitch, s.peakPitch, u / s.peakAt);
    // The lower bound avoids a division by zero when peakAt is 1.
    return catVoiceGlide(s.peakPitch, s.endPitch, (u - s.peakAt) / std::max(1e-6, 1 - s.peakAt));
}

}  // namespace

Samples catCall(const CallShape& s, std::uint64_t seed) {
    Noise noise(seed);
    Resonator breathBand;
    LowPass jitterSmooth;
    const std::size_t frames = framesFor(s.seconds);
    Samples out(frames);
    double phase = 0;
    constexpr std::array<double, 3> formantGains{1.0, 0.6, 0.25};
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = timeOf(i);
        const double u = t / s.seconds;
        const double jitter = jitterSmooth.process(noise.next(), 12) * 0.03;
        const double f0 = catVoicePitch(s, u) * (1 + 0.012 * std::sin(2 * pi * 5.5 * t) + jitter);
        // Summing steps keeps the wave continuous while f0 moves; computing the phase from t times
        // f0 would make it jump.
        phase += 2 * pi * f0 / rate;
        // Harmonic numbers are whole, so dropping full turns leaves sin(h * phase) the same.
        if (phase > 2 * pi * 1e6) phase = std::fmod(phase, 2 * pi);

        Vowel vowel = catVoiceVowelAt(u * s.vowelEnd);
        for (auto& f : vowel.formants) f *= s.formantScale;
        for (auto& b : vowel.bandwidths) b *= s.formantScale;
        // The mouth opens from a hummed "m": the upper formants come in over 80 ms.
        const double open = std::min(1.0, t / 0.08);

        double voiced = 0;
        // Keeps harmonics at or below 12 kHz: 15 at 760 Hz. The cap of 48 takes over below 250 Hz.
        const int harmonics = std::min(48, int(12000 / f0));
        for (int h = 1; h <= harmonics; ++h) {
            const double f = h * f0;
            double shape = 0;
            for (std::size_t k = 0; k < 3; ++k) {
                const double x = (f - vowel.formants[k]) / vowel.bandwidths[k];
                // A harmonic right on a formant gets its full gain, one bandwidth away half of it.
                shape += formantGains[k] * (k == 0 ? 1 : open) / (1 + x * x);
            }
            voiced += std::pow(double(h), -s.slope) * (0.15 + shape) * std::sin(h * phase);
        }
        const double breath = breathBand.process(noise.next(), vowel.formants[1], 900) * 6;
        double level = envelope(t, s.seconds, 0.05, std::min(0.18, s.seconds * 0.35));
        // The trill swings the level between 0.35 and 1 and never silences the call.
        if (s.trillHz > 0) level *= 0.35 + 0.65 * (0.5 + 0.5 * std::cos(2 * pi * s.trillHz * t));
        out[i] = float(level * ((1 - s.breath) * voiced + s.breath * breath));
    }
    return out;
}

}  // namespace whiskerly::synth
