#pragma once

#include <cstddef>
#include <vector>

namespace whiskerly {

// A decoded sound at the player's rate: interleaved float frames of `channels` samples.
struct SoundBuffer {
    static constexpr int sampleRate = 48000;

    int channels = 1;
    std::vector<float> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    // The mean of the channels, frame by frame: what loudness is measured on.
    std::vector<float> channelMean() const {
        std::vector<float> mono(frames());
        for (std::size_t f = 0; f < mono.size(); ++f) {
            double sum = 0;
            for (int c = 0; c < channels; ++c) sum += samples[f * std::size_t(channels) + std::size_t(c)];
            mono[f] = float(sum / channels);
        }
        return mono;
    }
    bool operator==(const SoundBuffer&) const = default;
};

}  // namespace whiskerly
