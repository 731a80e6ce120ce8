#pragma once

#include <QObject>
#include <QString>
#include <expected>
#include <optional>

class QIODevice;

namespace whiskerly {

enum class AudioSampleFormat { float32, int16 };

// What the output stream takes: interleaved frames of `channels` samples.
struct AudioStreamFormat {
    int sampleRate = 48000;
    int channels = 2;
    AudioSampleFormat sampleFormat = AudioSampleFormat::float32;

    int bytesPerSample() const { return sampleFormat == AudioSampleFormat::float32 ? 4 : 2; }
    int bytesPerFrame() const { return bytesPerSample() * channels; }
    bool operator==(const AudioStreamFormat&) const = default;
};

// One output stream on the system's default audio device, fed in pull mode. Inert until
// open(): building one touches no audio service. Main thread only.
class AudioOutput : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AudioOutput() override = default;

    // Prepares a stream on the current default device, 48 kHz stereo float when the device
    // takes it, else 16-bit. The error text says why nothing will play.
    virtual std::expected<AudioStreamFormat, QString> open() = 0;
    // Starts the prepared stream pulling from `source`, which must outlive it.
    virtual std::optional<QString> start(QIODevice& source) = 0;
    // Gives up the stream, which costs nothing from then on; the next open() takes whatever
    // device is then the default.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

Q_SIGNALS:
    // The running stream stopped with an error (the device went away, the server quit).
    void failed(const QString& error);
    // The system's list of outputs changed; the default device may be another one.
    void outputsChanged();
};

}  // namespace whiskerly
