/*
 * Sums the playing voices into whatever span of bytes the reader asks for, and keeps the stream
 * going with silence in between. Starting or stopping edits the voice list, which each read
 * advances and prunes; one mutex guards that list, the format and the scratch buffer, while the
 * volume is an atomic. Ends are gathered under the lock but posted to the event loop after it is
 * released, so a handler may start the next sound without deadlock.
 */
#include "Sounds/SoundMixer.h"

#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace whiskerly {

SoundMixer::SoundMixer(AudioStreamFormat format, QObject* parent) : QIODevice(parent), format_(format) {
    // Unbuffered: a read-ahead would hold samples mixed at an old volume.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

SoundMixer::~SoundMixer() = default;

// `sound` must not be null: the next read dereferences it unchecked. A replaced voice still owes
// its end, so the cut is reported here and the new sound reports its own later.
void SoundMixer::start(SoundVoice voice, std::shared_ptr<const PlayableSound> sound, std::optional<float> level) {
    bool cut = false;
    {
        QMutexLocker guard(&mutex_);
        auto it = std::find_if(voices_.begin(), voices_.end(), [&voice](const Voice& v) { return v.key == voice; });
        if (it != voices_.end()) {
            *it = Voice{voice, std::move(sound), level};
            cut = true;
        } else {
            voices_.push_back(Voice{voice, std::move(sound), level});
        }
    }
    if (cut) reportFinished(voice);
}

void SoundMixer::stopAll() {
    std::vector<Voice> stopped;
    {
        QMutexLocker guard(&mutex_);
        // Emptying the list under the lock means a read that follows cannot report the same voices
        // again.
        stopped.swap(voices_);
    }
    for (const auto& voice : stopped) reportFinished(voice.key);
}

void SoundMixer::setFormat(AudioStreamFormat format) {
    QMutexLocker guard(&mutex_);
    format_ = format;
}

AudioStreamFormat SoundMixer::format() const {
    QMutexLocker guard(&mutex_);
    return format_;
}

int SoundMixer::voiceCount() const {
    QMutexLocker guard(&mutex_);
    return int(voices_.size());
}

qint64 SoundMixer::bytesAvailable() const {
    // An endless stream: silence whenever nothing plays.
    return std::numeric_limits<int>::max() + QIODevice::bytesAvailable();
}

qint64 SoundMixer::readData(char* data, qint64 maxSize) {
    std::vector<SoundVoice> ended;
    qint64 written = 0;
    {
        QMutexLocker guard(&mutex_);
        const int channels = format_.channels;
        // Only whole frames are written: with 8-byte frames, a request for 100 bytes gives 12
        // frames and returns 96.
        const std::size_t frames = std::size_t(maxSize / format_.bytesPerFrame());
        written = qint64(frames) * format_.bytesPerFrame();
        if (voices_.empty() || frames == 0) {
            std::memset(data, 0, std::size_t(written));
            return written;
        }

        mix_.assign(frames * std::size_t(channels), 0.0f);
        const float volume = volume_.load();
        for (auto& voice : voices_) {
            // Folds the 16-bit scale into the gain: a sample of 16384 at level 0.5 adds about
            // 0.25.
            const float level = voice.level.value_or(volume) / PlayableSound::fullScale;
            const PlayableSound& sound = *voice.sound;
            // The inner minimum keeps the unsigned subtraction from wrapping. At position 900 of
            // 1000 frames, a read of 480 mixes 100 and leaves the rest silent.
            const std::size_t count = std::min(frames, sound.frames() - std::min(voice.position, sound.frames()));
            if (level > 0 && sound.channels > 0) {
                for (std::size_t f = 0; f < count; ++f) {
                    const qint16* source = &sound.samples[(voice.position + f) * std::size_t(sound.channels)];
                    float* target = &mix_[f * std::size_t(channels)];
                    // A mono sound goes to every channel; extra source channels are left out.
                    for (int c = 0; c < channels; ++c) target[c] += float(source[c % sound.channels]) * level;
                }
            }
            // Advances at level 0 too, so a muted sound still ends on time.
            voice.position += count;
        }
        for (auto it = voices_.begin(); it != voices_.end();) {
            if (it->position >= it->sound->frames()) {
                ended.push_back(it->key);
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }

        if (format_.sampleFormat == AudioSampleFormat::float32) {
            auto* out = reinterpret_cast<float*>(data);
            // Clamped after summing: two voices at 0.7 each give 1.4, written as 1.
            for (std::size_t i = 0; i < mix_.size(); ++i) out[i] = std::clamp(mix_[i], -1.0f, 1.0f);
        } else {
            auto* out = reinterpret_cast<qint16*>(data);
            for (std::size_t i = 0; i < mix_.size(); ++i)
                out[i] = qint16(qRound(std::clamp(mix_[i], -1.0f, 1.0f) * PlayableSound::fullScale));
        }
    }
    for (const auto& voice : ended) reportFinished(voice);
    return written;
}

qint64 SoundMixer::writeData(const char*, qint64) { return -1; }

void SoundMixer::reportFinished(SoundVoice voice) {
    QMetaObject::invokeMethod(
        this,
        [this, voice] {
            // Calls a copy, so the handler may replace `onFinished` while it runs.
            if (auto finished = onFinished) finished(voice);
        },
        Qt::QueuedConnection);
}

}  // namespace whiskerly
