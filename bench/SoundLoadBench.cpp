// Loading one sound as the player does on its first play: decode a 1 s file, measure its
// loudness and peak, scale it by the gain into the 16-bit form the mixer keeps. A 44.1 kHz
// file adds the resampling.
#include "Sounds/PlayableSound.h"
#include "Sounds/SoundFileReader.h"
#include "Sounds/SoundLevel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <span>

using namespace whiskerly;

namespace {

// A 1 s, 16-bit mono tone with a swell, at `rate`.
QString soundBenchFile(const QTemporaryDir& folder, int rate) {
    const QString path = folder.filePath(QStringLiteral("tone-%1.wav").arg(rate));
    if (QFile::exists(path)) return path;
    std::vector<float> samples(static_cast<std::size_t>(rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / rate;
        samples[i] = float(0.4 * std::sin(M_PI * t) * std::sin(2 * M_PI * 620 * t));
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return {};
    sf_writef_float(file, samples.data(), sf_count_t(samples.size()));
    sf_close(file);
    return path;
}

const QTemporaryDir& soundBenchFolder() {
    static const QTemporaryDir folder;
    return folder;
}

void BM_DecodeSoundFile(benchmark::State& state) {
    const QString path = soundBenchFile(soundBenchFolder(), int(state.range(0)));
    for (auto _ : state) {
        auto sound = SoundFileReader::read(path);
        if (!sound) {
            state.SkipWithError("the file did not decode");
            return;
        }
        benchmark::DoNotOptimize(sound->samples.data());
    }
}
BENCHMARK(BM_DecodeSoundFile)->Arg(48000)->Arg(44100)->Unit(benchmark::kMicrosecond);

void BM_MeasureSound(benchmark::State& state) {
    const auto sound = SoundFileReader::read(soundBenchFile(soundBenchFolder(), 48000));
    for (auto _ : state) {
        // A mono file is measured in place, as the player does.
        const std::span<const float> mono(sound->samples);
        const float gain = SoundLevel::gain(SoundLevel::loudDBFS(mono, SoundBuffer::sampleRate), SoundLevel::peakDBFS(mono));
        benchmark::DoNotOptimize(gain);
    }
}
BENCHMARK(BM_MeasureSound)->Unit(benchmark::kMicrosecond);

void BM_ScaleSound(benchmark::State& state) {
    const auto sound = SoundFileReader::read(soundBenchFile(soundBenchFolder(), 48000));
    for (auto _ : state) {
        const auto playable = PlayableSound::scaled(*sound, 0.9f);
        benchmark::DoNotOptimize(playable.samples.data());
    }
}
BENCHMARK(BM_ScaleSound)->Unit(benchmark::kMicrosecond);

// All three, as a first play costs.
void BM_LoadSound(benchmark::State& state) {
    const QString path = soundBenchFile(soundBenchFolder(), int(state.range(0)));
    for (auto _ : state) {
        auto sound = SoundFileReader::read(path);
        const std::span<const float> mono(sound->samples);
        const float gain = SoundLevel::gain(SoundLevel::loudDBFS(mono, SoundBuffer::sampleRate), SoundLevel::peakDBFS(mono));
        const auto playable = PlayableSound::scaled(*sound, gain);
        benchmark::DoNotOptimize(playable.samples.data());
    }
}
BENCHMARK(BM_LoadSound)->Arg(48000)->Arg(44100)->Unit(benchmark::kMicrosecond);

}  // namespace
