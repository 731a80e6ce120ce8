// Checks the sound set the build generates: every file the player looks for exists, decodes,
// lasts as long as its sound should and is already at the player's loudness.
#include "Sounds/SoundChoice.h"
#include "Sounds/SoundFileReader.h"
#include "Sounds/SoundLevel.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>

using namespace whiskerly;

namespace {

// Relative names are resolved against the folder the build writes its resources to.
QString generatedSoundPath(const QString& relative) { return QDir(QStringLiteral(WHISKERLY_GENERATED_RESOURCES)).filePath(relative); }

TEST(GeneratedSounds, EveryFileDecodesLastsItsLengthAndIsAtTheTargetLoudness) {
    struct Case {
        const char* file;
        double seconds;
    };
    const Case cases[] = {
        {"Sounds/long-meow.wav", 1.2},          {"Sounds/short-meow.wav", 0.35},    {"Sounds/meow-1.wav", 0.6},
        {"Sounds/meow-7.wav", 0.7},             {"Sounds/cute-meow.wav", 0.5},      {"Sounds/meowing.wav", 1.55},
        {"Sounds/chirrup.wav", 0.4},            {"Sounds/little-meow.wav", 0.45},   {"Sounds/poof.wav", 0.45},
        {"Sounds/System/Basso.wav", 0.6},       {"Sounds/System/Blow.wav", 0.7},    {"Sounds/System/Bottle.wav", 0.45},
        {"Sounds/System/Frog.wav", 0.55},       {"Sounds/System/Funk.wav", 0.5},    {"Sounds/System/Glass.wav", 1.2},
        {"Sounds/System/Hero.wav", 1.21},       {"Sounds/System/Morse.wav", 1.92},  {"Sounds/System/Ping.wav", 0.8},
        {"Sounds/System/Pop.wav", 0.15},        {"Sounds/System/Purr.wav", 1.2},    {"Sounds/System/Sosumi.wav", 0.72},
        {"Sounds/System/Submarine.wav", 1.4},   {"Sounds/System/Tink.wav", 0.25},
    };
    // Catches an entry lost from the table, which would otherwise just mean one file fewer
    // checked.
    ASSERT_EQ(std::size(cases), 23u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto sound = SoundFileReader::read(generatedSoundPath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(sound.has_value());
        EXPECT_EQ(sound->channels, 1);
        // Frames divided by the shared sample rate give seconds; 20 ms of slack allows for small
        // differences in length.
        EXPECT_NEAR(double(sound->frames()) / SoundBuffer::sampleRate, c.seconds, 0.02);
        const auto loud = SoundLevel::loudDBFS(sound->samples, SoundBuffer::sampleRate);
        const auto peak = SoundLevel::peakDBFS(sound->samples);
        // Both levels are optional and are dereferenced below, so a sound without a measurable
        // level has to stop here.
        ASSERT_TRUE(loud && peak);
        // Loudness may be off by 1 dB either way, while the peak has a hard upper limit with 0.01
        // dB for rounding. Together they keep the gain worked out from them close to 0 dB.
        EXPECT_NEAR(*loud, SoundLevel::targetDBFS, 1.0);
        EXPECT_LE(*peak, SoundLevel::peakCeilingDBFS + 0.01);
        // What the player will apply: next to nothing.
        EXPECT_NEAR(20 * std::log10(SoundLevel::gain(loud, peak)), 0.0, 1.0);
    }
}

TEST(GeneratedSounds, EveryChoiceHasItsFileUnderTheNamesThePlayerUses) {
    for (auto choice : SoundChoiceCases::allCases) {
        SCOPED_TRACE(toString(choice).toStdString());
        QString file;
        // The order of the branches settles the folder: a bundled file first, then a system name,
        // then poof, which is named by hand. Only the last suffix is replaced, so "a.b.mp3" would
        // become "a.b.wav".
        if (const auto bundled = bundledFile(choice))
            file = QStringLiteral("Sounds/") + QFileInfo(*bundled).completeBaseName() + QStringLiteral(".wav");
        else if (const auto system = systemSoundName(choice))
            file = QStringLiteral("Sounds/System/") + *system + QStringLiteral(".wav");
        else if (choice == SoundChoice::poof)
            file = QStringLiteral("Sounds/poof.wav");
        else
            continue;  // the random meow has no file of its own
        // Checks presence alone; a choice that matched no branch has already been passed over.
        EXPECT_TRUE(QFileInfo::exists(generatedSoundPath(file))) << file.toStdString();
    }
}

}  // namespace
