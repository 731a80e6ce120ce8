#include "Sounds/SoundFileReader.h"

#include "Sounds/SoundFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class SoundFileReaderTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }
    QTemporaryDir folder;
};

TEST_F(SoundFileReaderTest, KeepsChannelsAndBringsOtherRatesTo48kHz) {
    // Stereo at 48 kHz comes back sample for sample.
    std::vector<float> stereo;
    for (int i = 0; i < 4800; ++i) {
        stereo.push_back(0.25f);
        stereo.push_back(-0.5f);
    }
    ASSERT_TRUE(writeSoundFile(path("stereo.wav"), stereo, 48000, 2));
    const auto read = SoundFileReader::read(path("stereo.wav"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->channels, 2);
    EXPECT_EQ(read->samples, stereo);
    EXPECT_EQ(read->channelMean(), std::vector<float>(4800, -0.125f));

    // One second at 22.05 kHz becomes one second at 48 kHz, its level kept.
    std::vector<float> tone(22050);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * float(std::sin(2 * M_PI * 440 * double(i) / 22050));
    ASSERT_TRUE(writeSoundFile(path("tone.wav"), tone, 22050));
    const auto resampled = SoundFileReader::read(path("tone.wav"));
    ASSERT_TRUE(resampled.has_value());
    EXPECT_EQ(resampled->channels, 1);
    EXPECT_NEAR(double(resampled->frames()), 48000, 2);
    float peak = 0;
    for (std::size_t i = 4800; i < 43200; ++i) peak = std::max(peak, std::fabs(resampled->samples[i]));
    EXPECT_NEAR(peak, 0.5, 0.01);
}

TEST_F(SoundFileReaderTest, NonFiniteSamplesBecomeSilence) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> samples{0.5f, std::numeric_limits<float>::quiet_NaN(), inf, -inf, -0.25f};
    ASSERT_TRUE(writeSoundFile(path("odd.wav"), samples));
    const auto read = SoundFileReader::read(path("odd.wav"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->samples, (std::vector<float>{0.5f, 0, 0, 0, -0.25f}));
}

TEST_F(SoundFileReaderTest, FilesThatCannotBePlayedAreErrors) {
    struct Case {
        const char* rule;
        QByteArray bytes;  // empty with `folder` set: the path is a folder
        bool isFolder;
    };
    const Case cases[] = {
        {"not a sound at all", QByteArray("meow meow meow, this is text"), false},
        {"an empty file", QByteArray(), false},
        {"a header with no channels", wavBytes(0, 48000), false},
        {"a rate below 8 kHz", wavBytes(1, 4000), false},
        {"a rate above 192 kHz", wavBytes(1, 384000), false},
        {"a folder where the file should be", QByteArray(), true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const QString file = path(QStringLiteral("bad-%1.wav").arg(++n));
        if (c.isFolder) ASSERT_TRUE(QDir().mkpath(file));
        else ASSERT_TRUE(writeBytes(file, c.bytes));
        EXPECT_FALSE(SoundFileReader::read(file).has_value());
    }
    EXPECT_EQ(SoundFileReader::read(path("missing.wav")).error(), SoundFileError::cannotOpen);
    // The edges of the rate range are fine.
    for (quint32 rate : {8000u, 192000u}) {
        ASSERT_TRUE(writeBytes(path("edge.wav"), wavBytes(1, rate)));
        EXPECT_TRUE(SoundFileReader::read(path("edge.wav")).has_value()) << rate;
    }
}

}  // namespace
