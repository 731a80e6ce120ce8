/*
 * Plays audio from a QIODevice on the default output device through a QAudioSink. open() picks the
 * device and sample format, start() attaches the source, and close() drops the sink, so a new
 * stream needs open() again. A failure during start() is its return value; a later one arrives as
 * the failed signal. Changes in the list of outputs are forwarded from the first open() on.
 */
#include "Platform/QtAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QScopedValueRollback>

namespace whiskerly {

namespace {

QString qtAudioErrorName(QAudio::Error error) {
    switch (error) {
    case QAudio::NoError: return QStringLiteral("NoError");
    case QAudio::OpenError: return QStringLiteral("OpenError");
    case QAudio::IOError: return QStringLiteral("IOError");
    case QAudio::UnderrunError: return QStringLiteral("UnderrunError");
    case QAudio::FatalError: return QStringLiteral("FatalError");
    }
    return QStringLiteral("unknown error");
}

// An underrun only means the source had nothing ready; the stream goes on.
bool qtAudioErrorStopsStream(QAudio::Error error) { return error != QAudio::NoError && error != QAudio::UnderrunError; }

QAudioFormat qtAudioFormatOf(const AudioStreamFormat& format) {
    QAudioFormat qt;
    qt.setSampleRate(format.sampleRate);
    qt.setChannelCount(format.channels);
    qt.setChannelConfig(QAudioFormat::defaultChannelConfigForChannelCount(format.channels));
    qt.setSampleFormat(format.sampleFormat == AudioSampleFormat::float32 ? QAudioFormat::Float : QAudioFormat::Int16);
    return qt;
}

}  // namespace

QtAudioOutput::QtAudioOutput(QObject* parent) : AudioOutput(parent) {}

QtAudioOutput::~QtAudioOutput() {
    if (!sink_) return;
    // Disconnected before stop(), whose state change would otherwise call into an object being
    // destroyed.
    sink_->disconnect(this);
    sink_->stop();
}

std::expected<AudioStreamFormat, QString> QtAudioOutput::open() {
    close();
    // Created once and kept across close(), so device changes are still reported while no stream
    // is open.
    if (!devices_) {
        devices_ = std::make_unique<QMediaDevices>();
        connect(devices_.get(), &QMediaDevices::audioOutputsChanged, this, &AudioOutput::outputsChanged);
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return std::unexpected(QStringLiteral("no audio output device"));

    AudioStreamFormat format;
    // Falls back to 16-bit integers when the device does not take the default format. The returned
    // format tells the caller which samples the source has to supply.
    if (!device.isFormatSupported(qtAudioFormatOf(format))) format.sampleFormat = AudioSampleFormat::int16;
    sink_ = std::make_unique<QAudioSink>(device, qtAudioFormatOf(format));
    connect(sink_.get(), &QAudioSink::stateChanged, this, &QtAudioOutput::sinkStateChanged);
    return format;
}

std::optional<QString> QtAudioOutput::start(QIODevice& source) {
    if (!sink_) return QStringLiteral("no audio output device");
    // The sink may report its failure inside start(); the answer carries it instead.
    const QScopedValueRollback answering(answering_, true);
    // The sink pulls from source from now on, so source must stay open and alive until close().
    sink_->start(&source);
    return streamError();
}

// The error is looked at before the state, because a named error says more than a bare stop. An
// underrun alone gives no error.
std::optional<QString> QtAudioOutput::streamError() const {
    if (!sink_) return QStringLiteral("the stream was closed");
    if (qtAudioErrorStopsStream(sink_->error())) return qtAudioErrorName(sink_->error());
    if (sink_->state() == QAudio::StoppedState) return QStringLiteral("the stream stopped");
    return std::nullopt;
}

void QtAudioOutput::close() {
    if (!sink_) return;
    // Cut off first, so that a deliberate stop never reaches sinkStateChanged() and cannot be
    // reported as a failure.
    sink_->disconnect(this);
    sink_->stop();
    // close() may run inside one of the sink's own signals.
    sink_.release()->deleteLater();
}

void QtAudioOutput::sinkStateChanged() {
    // Ignores changes while start() is still answering, so one failure is not reported twice. A
    // stop without a stream-ending error emits nothing.
    if (answering_ || !sink_ || sink_->state() != QAudio::StoppedState) return;
    if (qtAudioErrorStopsStream(sink_->error())) emit failed(qtAudioErrorName(sink_->error()));
}

}  // namespace whiskerly
