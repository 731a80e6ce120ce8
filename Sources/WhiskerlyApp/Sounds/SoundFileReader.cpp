#include "Sounds/SoundFileReader.h"

#include <QFile>
#include <samplerate.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

namespace whiskerly {

namespace {

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

std::expected<std::vector<float>, SoundFileError> soundFileResampled(const std::vector<float>& input, int channels,
                                                                      int rate) {
    const double ratio = double(SoundBuffer::sampleRate) / double(rate);
    const long inFrames = long(input.size() / std::size_t(channels));
    const long outFrames = long(std::ceil(double(inFrames) * ratio)) + 1;
    std::vector<float> output(std::size_t(outFrames) * std::size_t(channels));
    SRC_DATA data{};
    data.data_in = input.data();
    data.input_frames = inFrames;
    data.data_out = output.data();
    data.output_frames = outFrames;
    data.src_ratio = ratio;
    data.end_of_input = 1;
    if (src_simple(&data, SRC_SINC_MEDIUM_QUALITY, channels) != 0) return std::unexpected(SoundFileError::resampleFailed);
    output.resize(std::size_t(data.output_frames_gen) * std::size_t(channels));
    return output;
}

}  // namespace

QString toString(SoundFileError error) {
    switch (error) {
    case SoundFileError::cannotOpen: return QStringLiteral("cannot be opened");
    case SoundFileError::noChannels: return QStringLiteral("has no channels");
    case SoundFileError::unsupportedRate: return QStringLiteral("has an unsupported sample rate");
    case SoundFileError::tooLong: return QStringLiteral("is too long");
    case SoundFileError::readFailed: return QStringLiteral("cannot be read");
    case SoundFileError::resampleFailed: return QStringLiteral("cannot be resampled");
    }
    return {};
}

std::expected<SoundBuffer, SoundFileError> SoundFileReader::read(const QString& path) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SoundFileCloser> file(sf_open(QFile::encodeName(path).constData(), SFM_READ, &info));
    if (!file) return std::unexpected(SoundFileError::cannotOpen);
    if (info.channels <= 0) return std::unexpected(SoundFileError::noChannels);
    if (info.samplerate < lowestRate || info.samplerate > highestRate)
        return std::unexpected(SoundFileError::unsupportedRate);
    if (info.frames < 0 || info.frames > sf_count_t(std::numeric_limits<std::uint32_t>::max()))
        return std::unexpected(SoundFileError::tooLong);

    SoundBuffer buffer;
    buffer.channels = info.channels;
    std::vector<float> samples;
    try {
        samples.resize(std::size_t(info.frames) * std::size_t(info.channels));
    } catch (const std::bad_alloc&) {
        return std::unexpected(SoundFileError::tooLong);
    } catch (const std::length_error&) {
        return std::unexpected(SoundFileError::tooLong);
    }
    const sf_count_t read = info.frames > 0 ? sf_readf_float(file.get(), samples.data(), info.frames) : 0;
    if (read < 0 || (info.frames > 0 && read == 0)) return std::unexpected(SoundFileError::readFailed);
    samples.resize(std::size_t(read) * std::size_t(info.channels));
    for (float& sample : samples)
        if (!std::isfinite(sample)) sample = 0;

    if (info.samplerate == SoundBuffer::sampleRate || samples.empty()) {
        buffer.samples = std::move(samples);
        return buffer;
    }
    try {
        auto resampled = soundFileResampled(samples, info.channels, info.samplerate);
        if (!resampled) return std::unexpected(resampled.error());
        buffer.samples = std::move(*resampled);
    } catch (const std::bad_alloc&) {
        return std::unexpected(SoundFileError::tooLong);
    }
    return buffer;
}

}  // namespace whiskerly
