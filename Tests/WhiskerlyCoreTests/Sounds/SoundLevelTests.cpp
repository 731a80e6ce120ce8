/*
 * Checks the path from raw samples to a playback gain: the loudness and the peak are measured
 * separately in dBFS, then combined into one linear factor. The gain aims for a loudness of -18
 * dBFS but may not push the peak above -1 dBFS. A missing, broken or far too quiet level gives a
 * gain of exactly 1, so the sound plays as it is. The helpers build sounds from windows of
 * constant amplitude, whose RMS equals that amplitude, which lets the expected levels be worked
 * out by hand.
 */
#include "Sounds/SoundLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace whiskerly;

namespace {

constexpr double levelTestRate = 48000;
constexpr std::size_t levelTestWindow = 2400;  // 50 ms at 48 kHz

// Amplitude ratio to decibels, so a factor of 0.5 is about -6.02 dB. Zero gives minus infinity.
double levelTestDB(double linear) { return 20 * std::log10(linear); }

// Consecutive 50 ms windows of constant amplitude, one amplitude per window.
std::vector<float> levelTestWindows(const std::vector<float>& amplitudes, std::size_t tail = 0) {
    std::vector<float> samples;
    for (float a : amplitudes) samples.insert(samples.end(), levelTestWindow, a);
    // The tail is at full scale, so a measurement that wrongly counted it as a window would jump
    // to 0 dBFS.
    samples.insert(samples.end(), tail, 1.0f);
    return samples;
}

TEST(SoundLevel, EmptyAndSilentSoundsHaveNoLevelAndKeepTheirGain) {
    const std::vector<float> empty;
    const std::vector<float> silence(48000, 0.0f);
    // Shorter than one window, so silence is also tried where the whole sound is measured at once.
    const std::vector<float> shortSilence(100, 0.0f);
    for (const auto* samples : {&empty, &silence, &shortSilence}) {
        SCOPED_TRACE(samples->size());
        EXPECT_FALSE(SoundLevel::loudDBFS(*samples, levelTestRate).has_value());
        EXPECT_FALSE(SoundLevel::peakDBFS(*samples).has_value());
        EXPECT_EQ(SoundLevel::gain(SoundLevel::loudDBFS(*samples, levelTestRate), SoundLevel::peakDBFS(*samples)), 1.0f);
    }
    // Both levels are needed: one without the other leaves the gain at 1.
    EXPECT_EQ(SoundLevel::gain(std::nullopt, -3.0), 1.0f);
    EXPECT_EQ(SoundLevel::gain(-30.0, std::nullopt), 1.0f);
}

// A constant signal has the same RMS and peak, here 20 * log10(0.5) = -6.02 dBFS. Reaching -18
// takes -11.98 dB, which is a factor of about 0.252.
TEST(SoundLevel, AConstantHalfIsLoweredToTheTarget) {
    const std::vector<float> half(48000, 0.5f);
    EXPECT_NEAR(*SoundLevel::loudDBFS(half, levelTestRate), -6.0206, 1e-3);
    EXPECT_NEAR(*SoundLevel::peakDBFS(half), -6.0206, 1e-3);
    const float gain = SoundLevel::gain(SoundLevel::loudDBFS(half, levelTestRate), SoundLevel::peakDBFS(half));
    EXPECT_NEAR(gain, 0.2518, 1e-4);  // about 0.252
    EXPECT_NEAR(levelTestDB(gain), -11.98, 0.01);
    // Negative samples count by their size.
    const std::vector<float> negative(48000, -0.5f);
    EXPECT_NEAR(*SoundLevel::peakDBFS(negative), -6.0206, 1e-3);
    EXPECT_NEAR(*SoundLevel::loudDBFS(negative, levelTestRate), -6.0206, 1e-3);
}

// With n windows, 3 * n / 10 of them are used, in whole numbers and at least one. Their RMS values
// are averaged as linear amplitudes and only then turned into decibels: 0.9, 0.8 and 0.7 give 0.8,
// while averaging their powers would give about 0.804 and miss the tolerance.
TEST(SoundLevel, LoudnessIsTheMeanOfTheLoudestThirtyPercentOfWindows) {
    struct Case {
        const char* rule;
        std::vector<float> amplitudes;  // one per window, in time order
        std::size_t tail;
        double expected;                // linear mean of the loudest windows
    };
    const std::vector<float> ten{0.1f, 0.9f, 0.2f, 0.8f, 0.3f, 0.7f, 0.4f, 0.6f, 0.5f, 0.05f};
    std::vector<float> thirtyThree;
    for (int i = 1; i <= 33; ++i) thirtyThree.push_back(float(i) / 40.0f);
    const Case cases[] = {
        {"5 windows: 15 / 10 gives the single loudest", {0.1f, 0.5f, 0.2f, 0.3f, 0.4f}, 0, 0.5},
        {"3 windows: fewer than 10 in 3 x n still takes one", {0.2f, 0.6f, 0.4f}, 0, 0.6},
        {"10 windows: the loudest 3, wherever they are", ten, 0, (0.9 + 0.8 + 0.7) / 3},
        {"33 windows: 99 / 10 gives 9", thirtyThree, 0, (25.0 + 26 + 27 + 28 + 29 + 30 + 31 + 32 + 33) / 9 / 40},
        {"a remainder shorter than a window is left out", {0.1f, 0.2f, 0.3f, 0.25f, 0.15f}, levelTestWindow - 1, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto samples = levelTestWindows(c.amplitudes, c.tail);
        ASSERT_TRUE(SoundLevel::loudDBFS(samples, levelTestRate).has_value());
        EXPECT_NEAR(*SoundLevel::loudDBFS(samples, levelTestRate), levelTestDB(c.expected), 1e-3);
    }
}

// At 48 kHz a window is 2400 samples, so these 1440 are measured as a whole: sqrt(0.34) is about
// 0.583, or -4.69 dBFS. At 8 kHz they make three full windows with 240 samples left over, and the
// loudest single window is all 0.8.
TEST(SoundLevel, ASoundShorterThanOneWindowUsesItsWholeRMS) {
    // 30 ms at 48 kHz: 1 440 samples, half at 0.8 and half at 0.2.
    std::vector<float> samples(720, 0.8f);
    samples.insert(samples.end(), 720, 0.2f);
    EXPECT_NEAR(*SoundLevel::loudDBFS(samples, levelTestRate), levelTestDB(std::sqrt((0.64 + 0.04) / 2)), 1e-4);
    // At 8 kHz the window is 400 samples, so the same sound is cut into windows.
    EXPECT_NEAR(*SoundLevel::loudDBFS(samples, 8000), levelTestDB(0.8), 1e-4);
}

// The change in dB is the smaller of -18 - loud and -1 - peak. For -30 and -3 that is min(12, 2) =
// 2. For -19 and 0.5 it is min(1, -1.5) = -1.5, so the peak limit can turn a rise into a cut.
TEST(SoundLevel, RaisingAQuietSoundStopsAtThePeakCeiling) {
    struct Case {
        const char* rule;
        double loud;
        double peak;
        double expectedDB;
    };
    const Case cases[] = {
        {"quiet with a -3 dBFS peak rises by 2 dB only", -30, -3, 2},
        {"quiet with room to spare reaches the target", -30, -20, 12},
        {"loud is lowered to the target", -6, -2, -12},
        {"a peak above the ceiling lowers even a quiet sound", -19, 0.5, -1.5},
        {"at the target already", -18, -6, 0},
        {"no cap beyond the peak: a very quiet sound rises a lot", -70, -60, 52},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_NEAR(levelTestDB(SoundLevel::gain(c.loud, c.peak)), c.expectedDB, 1e-4);
    }
}

// One NaN makes the whole sound unfit for levelling, rather than just its window being skipped.
// Samples of 1e-40 sit near -800 dBFS, and the 782 dB needed to lift them is beyond what a float
// can hold, so very low levels have to be refused before the factor is computed.
TEST(SoundLevel, NearSilenceAndBrokenSamplesAreLeftUnscaledWithAFiniteGain) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> speckedWithNaN(48000, 0.5f);
    speckedWithNaN[30000] = nan;
    std::vector<float> shortWithNaN(100, 0.5f);
    shortWithNaN[7] = nan;
    struct Case {
        const char* rule;
        std::vector<float> samples;
        bool levelled;
    };
    const Case cases[] = {
        {"-80 dBFS: too quiet to raise", std::vector<float>(48000, 1e-4f), false},
        {"float denormals near 1e-40 once gave an infinite gain", std::vector<float>(48000, 1e-40f), false},
        {"all NaN", std::vector<float>(48000, nan), false},
        {"one NaN among loud samples", speckedWithNaN, false},
        {"one NaN in a sound shorter than a window", shortWithNaN, false},
        {"an infinite sample", std::vector<float>(4800, inf), false},
        {"-69 dBFS is still raised", std::vector<float>(48000, float(std::pow(10.0, -69.0 / 20))), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto loud = SoundLevel::loudDBFS(c.samples, levelTestRate);
        const auto peak = SoundLevel::peakDBFS(c.samples);
        EXPECT_EQ(SoundLevel::canLevel(loud), c.levelled);
        const float gain = SoundLevel::gain(loud, peak);
        EXPECT_TRUE(std::isfinite(gain)) << gain;
        // From -69 to -18 is 51 dB, and the peak would allow 68.
        if (c.levelled) EXPECT_NEAR(levelTestDB(gain), 51.0, 1e-3);
        else EXPECT_EQ(gain, 1.0f);
    }
    // The gain applies these limits itself, so a caller that has not asked canLevel first still
    // gets 1.
    EXPECT_EQ(SoundLevel::gain(-80.0, -80.0), 1.0f);
    EXPECT_EQ(SoundLevel::gain(std::numeric_limits<double>::quiet_NaN(), -3.0), 1.0f);
    EXPECT_EQ(SoundLevel::gain(-30.0, std::numeric_limits<double>::infinity()), 1.0f);
    EXPECT_FALSE(SoundLevel::canLevel(-std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(SoundLevel::canLevel(std::nullopt));
}

}  // namespace
