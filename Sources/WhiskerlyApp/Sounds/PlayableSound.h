#pragma once

#include "Sounds/SoundBuffer.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <vector>

namespace whiskerly {

// A sound as the mixer keeps it for the life of the process: loudness-matched, at 48 kHz, in
// 16-bit samples. Half the memory of floats; the gain is applied before rounding, so the
// rounding stays about 96 dB below full scale.
struct PlayableSound {
    static constexpr float fullScale = 32767.0f;

    int channels = 1;
    std::vector<qint16> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }

    // Clamped to full scale; a product that is not a number (a NaN sample, 0 x infinity)
    // becomes silence, never an integer conversion of NaN.
    static PlayableSound scaled(const SoundBuffer& buffer, float gain) {
        PlayableSound sound;
        sound.channels = buffer.channels;
        sound.samples.reserve(buffer.samples.size());
        for (float sample : buffer.samples) {
            const float product = sample * gain;
            const float clamped = product >= -1.0f ? std::min(product, 1.0f) : (product < -1.0f ? -1.0f : 0.0f);
            sound.samples.push_back(qint16(qRound(clamped * fullScale)));
        }
        return sound;
    }
    bool operator==(const PlayableSound&) const = default;
};

}  // namespace whiskerly
