#pragma once

#include "Platform/AudioOutput.h"

#include <memory>

class QAudioSink;
class QMediaDevices;

namespace whiskerly {

// Qt Multimedia's sink on the default output (PulseAudio or PipeWire's Pulse service on Linux).
// Suspending pauses (corks) the stream: a paused stream goes on at once, where a new one took
// about 1.5 s to start on a PulseAudio null sink. The price is the paused stream's timing
// updates, which wake the process about 1.5 times a second.
class QtAudioOutput final : public AudioOutput {
    Q_OBJECT
public:
    explicit QtAudioOutput(QObject* parent = nullptr);
    ~QtAudioOutput() override;

    std::expected<AudioStreamFormat, QString> open() override;
    std::optional<QString> start(QIODevice& source) override;
    void suspend() override;
    std::optional<QString> resume() override;
    void close() override;
    bool isOpen() const override { return sink_ != nullptr; }

private:
    std::optional<QString> streamError() const;
    void sinkStateChanged();

    // Made on the first open(): it connects to the sound server.
    std::unique_ptr<QMediaDevices> devices_;
    std::unique_ptr<QAudioSink> sink_;
    // Inside start() or resume(), whose answer reports a failure.
    bool answering_ = false;
};

}  // namespace whiskerly
