#include "Settings/PinballTones.h"

#include "Platform/RandomSource.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

using namespace whiskerly;

namespace {

constexpr int tonesRate = 48000;

TEST(PinballTonesTests, LengthsAndFadesAt48kHz) {
    SeededRandomSource random(7);
    struct Case {
        const char* rule;
        std::vector<float> samples;
        std::size_t frames;
    };
    const Case cases[] = {
        {"launch is 0.12 s", PinballTones::launch(1, tonesRate), 5760},
        {"bump is 0.06 s", PinballTones::bump(1, tonesRate, random), 2880},
        {"home is 0.22 s", PinballTones::home(tonesRate), 10560},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ASSERT_EQ(c.samples.size(), c.frames);
        EXPECT_EQ(c.samples.front(), 0.0f);
        // The last sample is one frame before the end of a 2 ms ramp: about 1 % of the wave.
        float peak = 0;
        for (float s : c.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(std::fabs(c.samples.back()), 0.0105f * 1.0f);
    }
}

TEST(PinballTonesTests, LastSampleIsTheRampsFirstStep) {
    // The home chime is a known wave: its last sample is the wave there times 1/96.
    const auto samples = PinballTones::home(tonesRate);
    const double t = double(samples.size() - 1) / tonesRate;
    const double second = std::sin(2 * std::numbers::pi * 1760 * (t - 0.07)) * std::exp(-22 * (t - 0.07));
    EXPECT_NEAR(samples.back(), 0.22 * second * (1.0 / tonesRate) / 0.002, 1e-6);
}

TEST(PinballTonesTests, BumpAndLaunchFollowTheStrength) {
    struct Case {
        const char* rule;
        double strength;
        double frequency;
        double gain;
    };
    const Case cases[] = {{"softest bump", 0, 620, 0.15}, {"hardest bump", 1, 1000, 0.6}, {"half", 0.5, 810, 0.375}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_DOUBLE_EQ(PinballTones::bumpFrequency(c.strength), c.frequency);
        EXPECT_DOUBLE_EQ(PinballTones::bumpGain(c.strength), c.gain);
    }
    EXPECT_DOUBLE_EQ(PinballTones::launchGain(0.06), 0.265);
    // The waveform carries the gain: a bump at 1 past its noise is 4x the bump at 0 in level.
    SeededRandomSource a(1), b(1);
    const auto soft = PinballTones::bump(0, tonesRate, a);
    const auto hard = PinballTones::bump(1, tonesRate, b);
    // At 10 ms the softest knock is sin(2π·620·t)-shaped; check it against the formula.
    const std::size_t n = 480;
    const double t = double(n) / tonesRate, w = 2 * std::numbers::pi * 620;
    EXPECT_NEAR(soft[n], 0.15 * std::exp(-70 * t) * 0.7 * (std::sin(w * t) + 0.35 * std::sin(2.02 * w * t)), 1e-6);
    const double w1 = 2 * std::numbers::pi * 1000;
    EXPECT_NEAR(hard[n], 0.6 * std::exp(-70 * t) * 0.7 * (std::sin(w1 * t) + 0.35 * std::sin(2.02 * w1 * t)), 1e-6);
}

TEST(PinballTonesTests, NoiseOnlyInTheFirstFourMilliseconds) {
    SeededRandomSource one(42), other(43);
    const auto a = PinballTones::bump(0.5, tonesRate, one);
    const auto b = PinballTones::bump(0.5, tonesRate, other);
    const std::size_t noiseFrames = std::size_t(0.004 * tonesRate);
    bool differs = false;
    for (std::size_t n = 1; n < noiseFrames; ++n) differs = differs || a[n] != b[n];
    EXPECT_TRUE(differs);
    for (std::size_t n = noiseFrames; n < a.size(); ++n) ASSERT_EQ(a[n], b[n]) << n;
    // The same seed gives the same click.
    SeededRandomSource again(42);
    EXPECT_EQ(PinballTones::bump(0.5, tonesRate, again), a);
}

}  // namespace
