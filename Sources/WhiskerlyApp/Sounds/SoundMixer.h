#pragma once

#include "Platform/AudioOutput.h"
#include "Sounds/PlayableSound.h"
#include "Sounds/SoundVoice.h"

#include <QIODevice>
#include <QMutex>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

// The one source the audio output pulls: one voice per sound, summed at the volume and clamped
// to full scale; silence when no voice plays. Built and told what to play on the main thread;
// the output may read it from its own thread.
class SoundMixer final : public QIODevice {
    Q_OBJECT
public:
    explicit SoundMixer(AudioStreamFormat format, QObject* parent = nullptr);
    ~SoundMixer() override;

    // Each voice reports its end exactly once: played out, cut by a restart, or stopped.
    // Always queued to the mixer's thread, never called from inside a read.
    std::function<void(SoundVoice)> onFinished;

    // Plays `sound` on `voice` from its start, cutting what that voice played. A voice without
    // `level` follows the volume; one with it plays at that level.
    void start(SoundVoice voice, std::shared_ptr<const PlayableSound> sound, std::optional<float> level = std::nullopt);
    // Ends every voice.
    void stopAll();
    // The volume, read once per chunk: a change reaches sounds already playing.
    void setVolume(float volume) { volume_.store(volume); }
    float volume() const { return volume_.load(); }
    // The output may come back in another format after a reopen.
    void setFormat(AudioStreamFormat format);
    AudioStreamFormat format() const;
    int voiceCount() const;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    struct Voice {
        SoundVoice key;
        std::shared_ptr<const PlayableSound> sound;
        std::optional<float> level;
        std::size_t position = 0;  // in frames
    };

    void reportFinished(SoundVoice voice);

    mutable QMutex mutex_;
    AudioStreamFormat format_;
    std::vector<Voice> voices_;
    std::vector<float> mix_;
    std::atomic<float> volume_{0};
};

}  // namespace whiskerly
