#pragma once

#include "Platform/AudioOutput.h"

#include <QIODevice>
#include <QStringList>
#include <cstring>
#include <vector>

namespace whiskerly::testing {

// An audio output with no device behind it: the test pulls the stream itself.
class FakeAudioOutput final : public AudioOutput {
public:
    std::expected<AudioStreamFormat, QString> open() override {
        ++opens;
        if (!hasDevice) return std::unexpected(QStringLiteral("no audio output device"));
        open_ = true;
        return format;
    }
    std::optional<QString> start(QIODevice& device) override {
        ++starts;
        if (startError && failsInsideStart) fail(*startError);
        if (startError) return startError;
        source = &device;
        return std::nullopt;
    }
    void close() override {
        if (open_) ++closes;
        open_ = false;
        source = nullptr;
    }
    bool isOpen() const override { return open_; }

    // Reads `frames` frames as the device would, as floats; nothing once closed.
    std::vector<float> pull(int frames) {
        if (!source) return {};
        QByteArray bytes = source->read(qint64(frames) * format.bytesPerFrame());
        std::vector<float> samples(std::size_t(bytes.size() / format.bytesPerSample()));
        if (format.sampleFormat == AudioSampleFormat::float32) {
            std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
        } else {
            const auto* ints = reinterpret_cast<const qint16*>(bytes.constData());
            for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = float(ints[i]) / 32767.0f;
        }
        return samples;
    }

    void fail(const QString& error) {
        close();
        emit failed(error);
    }
    void changeOutputs() { emit outputsChanged(); }

    AudioStreamFormat format;
    bool hasDevice = true;
    std::optional<QString> startError;
    // Also reports the start error through failed() before answering, as a real sink may.
    bool failsInsideStart = false;
    QIODevice* source = nullptr;
    int opens = 0;
    int starts = 0;
    int closes = 0;

private:
    bool open_ = false;
};

}  // namespace whiskerly::testing
