/*
 * Synthesises short sounds as float samples. Each sound passes its length and a function of time
 * in seconds to one shared loop, which sizes the buffer, evaluates the function in time order and
 * scales each sample by the fade envelope.
 */
#include "Settings/PinballTones.h"

#include "Platform/RandomSource.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace whiskerly::PinballTones {

namespace {

constexpr double fade = 0.002;
constexpr double twoPi = 2 * std::numbers::pi;

// At 44100 frames per second, 0.12 s gives 5292 frames; a rate of zero or below gives an empty
// buffer.
std::size_t frameCount(double length, int rate) { return rate > 0 ? std::size_t(std::lround(length * rate)) : 0; }

// The smallest term wins: 1 ms from either end the level is 0.5, and in the middle it is 1.
double envelope(double t, double length) { return std::min({1.0, t / fade, (length - t) / fade}); }

template <typename Wave>
std::vector<float> render(double length, int rate, Wave wave) {
    std::vector<float> samples(frameCount(length, rate));
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double t = double(n) / rate;
        samples[n] = float(envelope(t, length) * wave(t));
    }
    return samples;
}

}  // namespace

double launchGain(double strength) { return 0.25 + 0.25 * strength; }
double bumpFrequency(double strength) { return 620 + 380 * strength; }
double bumpGain(double strength) { return 0.15 + 0.45 * strength; }

std::vector<float> launch(double strength, int rate) {
    const double gain = launchGain(strength);
    return render(launchLength, rate, [gain](double t) {
        // The pitch heard is the slope of the phase, 300 + 1800 * t / launchLength, so the sweep
        // ends near 2100 Hz, not 1200.
        return std::exp(-18 * t) * std::sin(twoPi * t * (300 + 900 * t / launchLength)) * gain;
    });
}

std::vector<float> bump(double strength, int rate, RandomSource& random) {
    const double omega = twoPi * bumpFrequency(strength);
    const double gain = bumpGain(strength);
    return render(bumpLength, rate, [omega, gain, &random](double t) {
        double noise = 0;
        // Random numbers are drawn only during the click, one per frame, so the rate decides how
        // many are consumed.
        if (t < noiseLength) noise = (1 - t / noiseLength) * (2 * random.nextDouble() - 1) * 0.5;
        return gain * std::exp(-70 * t) * (0.7 * (std::sin(omega * t) + 0.35 * std::sin(2.02 * omega * t)) + noise);
    });
}

std::vector<float> home(int rate) {
    return render(homeLength, rate, [](double t) {
        const double first = t < 0.09 ? std::sin(twoPi * 1320 * t) * std::exp(-30 * t) : 0;
        // The second note's phase starts from zero at 0.07 s, so it enters without a jump, 20 ms
        // before the first is cut.
        const double second = t > 0.07 ? std::sin(twoPi * 1760 * (t - 0.07)) * std::exp(-22 * (t - 0.07)) : 0;
        return 0.22 * (first + second);
    });
}

}  // namespace whiskerly::PinballTones
