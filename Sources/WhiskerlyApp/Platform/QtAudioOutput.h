#pragma once

#include "Platform/AudioOutput.h"

#include <memory>

class QAudioSink;
class QMediaDevices;

namespace whiskerly {

// Qt Multimedia's sink on the default output (PulseAudio or PipeWire's Pulse service on Linux).
// A quiet stream is closed rather than paused: libpulse keeps asking the server for a paused
// (corked) stream's timing every 1.5 s, which woke the process about twice a second. A fresh
// stream on the open server connection is heard some 20-30 ms after start() on a running sink;
// an idle PulseAudio null sink makes it, like any new stream there, wait up to about 1.7 s.
class QtAudioOutput final : public AudioOutput {
    Q_OBJECT
public:
    explicit QtAudioOutput(QObject* parent = nullptr);
    ~QtAudioOutput() override;

    std::expected<AudioStreamFormat, QString> open() override;
    std::optional<QString> start(QIODevice& source) override;
    void close() override;
    bool isOpen() const override { return sink_ != nullptr; }

private:
    std::optional<QString> streamError() const;
    void sinkStateChanged();

    // Made on the first open(): it connects to the sound server, and stays while streams come
    // and go.
    std::unique_ptr<QMediaDevices> devices_;
    std::unique_ptr<QAudioSink> sink_;
    // Inside start(), whose answer reports a failure.
    bool answering_ = false;
};

}  // namespace whiskerly
