/*
 * Generates the player's sounds and writes them as WAV files. Each sound is synthesized, scaled by
 * one gain to the player's loudness and measured again, and those last measurements travel with
 * the samples. The writer relies on them: it refuses a sound that misses the target and goes on
 * with the others, so one run reports each failure. Call generateSoundSet first and hand its
 * result to writeSoundSet.
 */
#include "SoundSet.h"

#include "CatVoice.h"
#include "Sounds/SoundChoice.h"
#include "Sounds/SoundLevel.h"
#include "SystemSounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sndfile.h>

#include <cmath>
#include <cstdio>

namespace whiskerly::synth {

namespace {

// The start times leave 0.1 s between the calls: the first ends at 0.42 s and the second starts at
// 0.52, ends at 0.90, and the third runs from 1.0 to 1.55. Lengthening a call without moving the
// later starts eats into that pause, and beyond it the calls overlap.
Samples soundSetMeowing() {
    // Three meows in a row, each a little different.
    Samples out;
    CallShape first{.seconds = 0.42, .startPitch = 540, .peakPitch = 720, .endPitch = 500, .peakAt = 0.35};
    CallShape second{.seconds = 0.38, .startPitch = 600, .peakPitch = 780, .endPitch = 560, .peakAt = 0.4};
    CallShape third{.seconds = 0.55, .startPitch = 520, .peakPitch = 700, .endPitch = 420, .peakAt = 0.3};
    mixInto(out, catCall(first, 61), 0);
    mixInto(out, catCall(second, 62), framesFor(0.52));
    mixInto(out, catCall(third, 63), framesFor(1.0));
    return out;
}

// Fields left out keep the defaults of CallShape, so changing a default there alters these sounds
// too. The designated initializers must stay in the order in which the struct declares its fields.
// Each call has its own noise seed.
Samples soundSetCatSound(SoundChoice choice) {
    switch (choice) {
    case SoundChoice::longMeow:
        return catCall({.seconds = 1.2, .startPitch = 520, .peakPitch = 720, .endPitch = 430, .peakAt = 0.3}, 51);
    case SoundChoice::shortMeow:
        return catCall({.seconds = 0.35, .startPitch = 600, .peakPitch = 720, .endPitch = 540, .peakAt = 0.35}, 52);
    case SoundChoice::meow1:
        return catCall({.seconds = 0.6, .startPitch = 560, .peakPitch = 760, .endPitch = 480, .peakAt = 0.4}, 53);
    case SoundChoice::meow7:
        return catCall({.seconds = 0.7,
                        .startPitch = 330,
                        .peakPitch = 420,
                        .endPitch = 280,
                        .peakAt = 0.35,
                        .formantScale = 1.25},
                       54);
    case SoundChoice::cuteMeow:
        return catCall({.seconds = 0.5,
                        .startPitch = 850,
                        .peakPitch = 1100,
                        .endPitch = 900,
                        .peakAt = 0.4,
                        .formantScale = 1.7},
                       55);
    case SoundChoice::meowing: return soundSetMeowing();
    case SoundChoice::chirrup:
        return catCall({.seconds = 0.4,
                        .startPitch = 480,
                        .peakPitch = 900,
                        .endPitch = 900,
                        .peakAt = 0.95,
                        .formantScale = 1.5,
                        .breath = 0.05,
                        .trillHz = 28,
                        .vowelEnd = 0.5},
                       56);
    case SoundChoice::littleMeow:
        return catCall({.seconds = 0.45,
                        .startPitch = 700,
                        .peakPitch = 820,
                        .endPitch = 640,
                        .peakAt = 0.4,
                        .formantScale = 1.6,
                        .breath = 0.25,
                        .slope = 1.8},
                       57);
    // Reached for choices without a recipe here, which yield no samples. A new entry in catSounds
    // therefore needs its own case above.
    default: return {};
    }
}

// Takes the samples by value and scales them in place. Loudness and peak both go into the gain,
// since the writer later holds the sound to a target for one and a ceiling for the other.
GeneratedSound soundSetLeveled(QString file, Samples samples) {
    const float gain = SoundLevel::gain(SoundLevel::loudDBFS(samples, rate), SoundLevel::peakDBFS(samples));
    for (float& s : samples) s *= gain;
    GeneratedSound sound{std::move(file), std::move(samples), {}, {}};
    // Measured from sound.samples, as the parameter has been moved from by now. These are the
    // levels after the gain, not those it was computed from.
    sound.loudDBFS = SoundLevel::loudDBFS(sound.samples, rate);
    sound.peakDBFS = SoundLevel::peakDBFS(sound.samples);
    return sound;
}

}  // namespace

std::vector<GeneratedSound> generateSoundSet() {
    std::vector<GeneratedSound> sounds;
    for (auto choice : SoundChoiceCases::catSounds) {
        // A choice without a bundled file is left out. Only the last extension is replaced, so a
        // bundled "a.b.mp3" would become "Sounds/a.b.wav".
        if (const auto file = bundledFile(choice))
            sounds.push_back(soundSetLeveled(QStringLiteral("Sounds/") + QFileInfo(*file).completeBaseName() +
                                                 QStringLiteral(".wav"),
                                             soundSetCatSound(choice)));
    }
    sounds.push_back(soundSetLeveled(QStringLiteral("Sounds/poof.wav"), poof()));
    for (auto choice : SoundChoiceCases::systemSounds) {
        const QString name = systemSoundName(choice).value_or(QString());
        sounds.push_back(soundSetLeveled(QStringLiteral("Sounds/System/") + name + QStringLiteral(".wav"), systemSound(name)));
    }
    return sounds;
}

bool writeSoundSet(const std::vector<GeneratedSound>& sounds, const QString& root) {
    bool ok = true;
    for (const auto& sound : sounds) {
        const QString path = QDir(root).filePath(sound.file);
        // A sound without a measured loudness or peak counts as a miss and shows -999 in the
        // message. Loudness may be off by 0.5 dB either way, while the peak gets only a tiny
        // allowance for rounding.
        const bool onTarget = sound.loudDBFS && std::fabs(*sound.loudDBFS - SoundLevel::targetDBFS) <= 0.5 &&
                              sound.peakDBFS && *sound.peakDBFS <= SoundLevel::peakCeilingDBFS + 1e-6;
        if (!onTarget) {
            std::fprintf(stderr, "soundsynth: %s misses the target loudness (%.1f dBFS, peak %.1f dBFS)\n",
                         qPrintable(sound.file), sound.loudDBFS.value_or(-999), sound.peakDBFS.value_or(-999));
            ok = false;
            continue;
        }
        // sf_open does not create folders, so the ones in the sound's path, such as Sounds/System,
        // are made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
        if (!file) {
            // With no handle to ask, passing null to sf_strerror gives the error of the failed
            // open.
            std::fprintf(stderr, "soundsynth: cannot write %s: %s\n", qPrintable(path), sf_strerror(nullptr));
            ok = false;
            continue;
        }
        // libsndfile clips to full scale and does not dither: the same samples give the same file.
        sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
        const auto frames = sf_count_t(sound.samples.size());
        // The write stands before "&& ok" on purpose of order: with ok first, an earlier failure
        // would short-circuit and leave this file without samples. The sound is mono, so one frame
        // is one sample.
        ok = sf_writef_float(file, sound.samples.data(), frames) == frames && ok;
        sf_close(file);
    }
    return ok;
}

}  // namespace whiskerly::synth
