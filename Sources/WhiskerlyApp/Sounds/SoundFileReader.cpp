#include "Sounds/SoundFileReader.h"

#include <QFile>
#include <QFileInfo>
#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <optional>

namespace whiskerly {

namespace {

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// The most frames a file at `rate` may have: its length in time and its floats both at its own
// rate and at 48 kHz stay within the bounds.
sf_count_t soundFileMostFrames(int rate, int channels) {
    const double bytesPerFrame = double(sizeof(float)) * channels;
    const double byLength = std::floor(SoundFileReader::longestSeconds * rate);
    const double bySize = std::floor(double(SoundFileReader::largestBytes) / bytesPerFrame *
                                     std::min(1.0, double(rate) / SoundBuffer::sampleRate));
    return sf_count_t(std::min(byLength, bySize));
}

// Bytes per sample of the formats whose samples are stored as they are; none for compressed
// ones, whose size says nothing about their length.
std::optional<int> soundFileStoredSampleBytes(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW: return 1;
    case SF_FORMAT_PCM_16: return 2;
    case SF_FORMAT_PCM_24: return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT: return 4;
    case SF_FORMAT_DOUBLE: return 8;
    default: return std::nullopt;
    }
}

struct SoundFileResamplerDeleter {
    void operator()(SRC_STATE* state) const { src_delete(state); }
};

// Resampled a piece at a time, so that a stop request is heard between pieces.
std::expected<std::vector<float>, SoundFileError> soundFileResampled(const std::vector<float>& input, int channels,
                                                                      int rate, const std::stop_token& stop) {
    const auto width = std::size_t(channels);
    const double ratio = double(SoundBuffer::sampleRate) / double(rate);
    const long inFrames = long(input.size() / width);
    const long outFrames = long(std::ceil(double(inFrames) * ratio)) + 1;
    std::vector<float> output(std::size_t(outFrames) * width);
    int error = 0;
    std::unique_ptr<SRC_STATE, SoundFileResamplerDeleter> state(src_new(SRC_SINC_MEDIUM_QUALITY, channels, &error));
    if (!state) return std::unexpected(SoundFileError::resampleFailed);
    constexpr long piece = 1 << 14;
    long inDone = 0;
    long outDone = 0;
    for (;;) {
        if (stop.stop_requested()) return std::unexpected(SoundFileError::stopped);
        SRC_DATA data{};
        data.data_in = input.data() + std::size_t(inDone) * width;
        data.input_frames = std::min(piece, inFrames - inDone);
        data.data_out = output.data() + std::size_t(outDone) * width;
        data.output_frames = outFrames - outDone;
        data.end_of_input = inDone + data.input_frames >= inFrames;
        data.src_ratio = ratio;
        if (src_process(state.get(), &data) != 0) return std::unexpected(SoundFileError::resampleFailed);
        inDone += data.input_frames_used;
        outDone += data.output_frames_gen;
        // At the end the converter is drained until it has nothing more to give.
        if ((data.end_of_input && data.output_frames_gen == 0) || outDone >= outFrames) break;
    }
    output.resize(std::size_t(outDone) * width);
    return output;
}

// Decodes at most `mostFrames` frames; `tooLong` when the stream goes on past them, whatever
// its header said. `expected` frames are made room for at once.
std::expected<std::vector<float>, SoundFileError> soundFileDecoded(SNDFILE* file, int channels, sf_count_t expected,
                                                                    sf_count_t mostFrames, const std::stop_token& stop) {
    const auto width = std::size_t(channels);
    // Read a second or so at a time; unknown or understated lengths grow by as much or half again.
    constexpr sf_count_t step = 1 << 16;
    std::vector<float> samples(std::size_t(expected) * width);
    sf_count_t frames = 0;
    for (;;) {
        if (frames == sf_count_t(samples.size() / width)) {
            if (frames >= mostFrames) {
                std::vector<float> probe(width);
                if (sf_readf_float(file, probe.data(), 1) > 0) return std::unexpected(SoundFileError::tooLong);
                break;
            }
            samples.resize(std::size_t(std::min(mostFrames, frames + std::max(step, frames / 2))) * width);
        }
        if (stop.stop_requested()) return std::unexpected(SoundFileError::stopped);
        const sf_count_t wanted = std::min(step, sf_count_t(samples.size() / width) - frames);
        const sf_count_t read = sf_readf_float(file, samples.data() + std::size_t(frames) * width, wanted);
        if (read <= 0) break;
        frames += read;
    }
    samples.resize(std::size_t(frames) * width);
    return samples;
}

}  // namespace

QString toString(SoundFileError error) {
    switch (error) {
    case SoundFileError::cannotOpen: return QStringLiteral("cannot be opened");
    case SoundFileError::noChannels: return QStringLiteral("no channels");
    case SoundFileError::unsupportedRate: return QStringLiteral("unsupported sample rate");
    case SoundFileError::tooLong: return QStringLiteral("too long");
    case SoundFileError::readFailed: return QStringLiteral("cannot be decoded");
    case SoundFileError::resampleFailed: return QStringLiteral("cannot be resampled");
    case SoundFileError::stopped: return QStringLiteral("stopped");
    }
    return {};
}

std::expected<SoundBuffer, SoundFileError> SoundFileReader::read(const QString& path, std::stop_token stop) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SoundFileCloser> file(sf_open(QFile::encodeName(path).constData(), SFM_READ, &info));
    if (!file) return std::unexpected(SoundFileError::cannotOpen);
    if (info.channels <= 0) return std::unexpected(SoundFileError::noChannels);
    if (info.samplerate < lowestRate || info.samplerate > highestRate)
        return std::unexpected(SoundFileError::unsupportedRate);
    // libsndfile says SF_COUNT_MAX for a stream of unknown length.
    const bool knownLength = info.frames >= 0 && info.frames != SF_COUNT_MAX;
    const sf_count_t mostFrames = soundFileMostFrames(info.samplerate, info.channels);
    if (knownLength && info.frames > mostFrames) return std::unexpected(SoundFileError::tooLong);
    sf_count_t expected = knownLength ? info.frames : 0;
    // A header may claim more than the file holds; room is made only for what it can.
    if (const auto sampleBytes = soundFileStoredSampleBytes(info.format))
        expected = std::min(expected, sf_count_t(QFileInfo(path).size() / (qint64(*sampleBytes) * info.channels)));

    std::vector<float> samples;
    try {
        auto decoded = soundFileDecoded(file.get(), info.channels, expected, mostFrames, stop);
        if (!decoded) return std::unexpected(decoded.error());
        samples = std::move(*decoded);
    } catch (const std::bad_alloc&) {
        return std::unexpected(SoundFileError::tooLong);
    }
    if (samples.empty() && info.frames > 0) return std::unexpected(SoundFileError::readFailed);
    for (float& sample : samples)
        if (!std::isfinite(sample)) sample = 0;

    SoundBuffer buffer;
    buffer.channels = info.channels;
    if (info.samplerate == SoundBuffer::sampleRate || samples.empty()) {
        buffer.samples = std::move(samples);
        return buffer;
    }
    try {
        auto resampled = soundFileResampled(samples, info.channels, info.samplerate, stop);
        if (!resampled) return std::unexpected(resampled.error());
        buffer.samples = std::move(*resampled);
    } catch (const std::bad_alloc&) {
        return std::unexpected(SoundFileError::tooLong);
    }
    return buffer;
}

}  // namespace whiskerly
