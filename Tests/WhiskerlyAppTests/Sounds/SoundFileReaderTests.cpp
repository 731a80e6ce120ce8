/*
 * Checks SoundFileReader::read against files the tests write into a temporary folder: which
 * samples come back, which files are refused, and how much memory a read may take. Memory is
 * measured in a forked child: the parent writes the file, readerInChild forks, the child reads the
 * file and sends "answer|growth" through a pipe, and the parent takes the two apart again.
 * readerOutcome turns success and failure alike into text so that either can cross that pipe.
 */
#include "Sounds/SoundFileReader.h"

#include "Sounds/SoundFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// What a forked child reports of one read: its answer and how far its peak resident memory rose
// above where it started. (How long a read takes is the sound benches' business: a wall-clock
// bound here only measured how loaded the machine was.)
struct ReaderChildRun {
    std::string answer;
    // In kB. It stays at -1 when nothing was measured, which the bounds test reports as a failure
    // instead of as a small growth.
    long peakGrowthKB = -1;
};

// Returns the number after `field`, in kB, or -1 if there is none. With "VmRSS:" a line such as
// "VmRSS:   5120 kB" is cut to "5120 kB" and gives 5120, so `field` has to include the colon.
long readerChildStatusKB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Runs `body` in a forked child, so that its peak memory is its own. The child's address space
// is capped a GiB above its start, so a reader that tries to allocate gigabytes fails there
// instead of filling the machine.
ReaderChildRun readerInChild(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return {"<no pipe>"};
    const pid_t pid = ::fork();
    if (pid < 0) return {"<no fork>"};
    // The child leaves through _exit, so it neither runs on into the test run it inherited nor
    // runs the parent's exit handlers.
    if (pid == 0) {
        ::close(channel[0]);
        // RLIMIT_AS limits address space, not resident memory, so the base is VmSize. The status
        // file counts in kB and the limit in bytes.
        const rlim_t size = rlim_t(readerChildStatusKB("VmSize:")) * 1024;
        const rlimit cap{size + (rlim_t(1) << 30), size + (rlim_t(1) << 30)};
        ::setrlimit(RLIMIT_AS, &cap);
        // Resets the peak to what is resident now, which the fork shares with the test.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        const bool reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
        clear.close();
        // Taken after the reset and before the read, so that memory already resident at the fork
        // is not counted as growth.
        const long before = readerChildStatusKB("VmRSS:");
        std::string answer = body();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        // Linux gives ru_maxrss in kB, the unit of VmRSS, so the two subtract directly.
        const long growth = reset ? usage.ru_maxrss - before : -1;
        // The bar separates the two parts, so `body` must not return one: a third part would be
        // taken for a dead child.
        answer += "|" + std::to_string(growth);
        ssize_t written = 0;
        // A write may take only part of the text, so the rest is sent from where it stopped.
        while (written < ssize_t(answer.size())) {
            const ssize_t n = ::write(channel[1], answer.data() + written, answer.size() - size_t(written));
            if (n <= 0) break;
            written += n;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string all;
    char buffer[256];
    ssize_t n = 0;
    // The parent has closed its own write end, so read returns 0 once the child is gone. Without
    // that close this loop would never end.
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) all.append(buffer, size_t(n));
    ::close(channel[0]);
    int status = 0;
    // Waits only after the pipe is drained: a child blocked on a full pipe could not exit.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const QList<QByteArray> parts = QByteArray::fromStdString(all).split('|');
    // A child killed by a signal, or one that sent half an answer, gets a text that matches no
    // expected outcome, with what did arrive kept for the failure message.
    if (!WIFEXITED(status) || parts.size() != 2) return {"<child died> " + all};
    return {parts[0].toStdString(), parts[1].toLong()};
}

std::string readerOutcome(const QString& path) {
    const auto read = SoundFileReader::read(path);
    if (!read) return toString(read.error()).toStdString();
    return std::to_string(read->frames()) + " frames";
}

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
    // (0.25 - 0.5) / 2 is -0.125. All three values are exact in binary, so plain equality holds.
    EXPECT_EQ(read->channelMean(), std::vector<float>(4800, -0.125f));

    // One second at 22.05 kHz becomes one second at 48 kHz, its level kept.
    std::vector<float> tone(22050);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * float(std::sin(2 * M_PI * 440 * double(i) / 22050));
    ASSERT_TRUE(writeSoundFile(path("tone.wav"), tone, 22050));
    const auto resampled = SoundFileReader::read(path("tone.wav"));
    ASSERT_TRUE(resampled.has_value());
    EXPECT_EQ(resampled->channels, 1);
    // 22050 frames × 48000 / 22050 is 48000; a resampler may round by a frame or so at the ends.
    EXPECT_NEAR(double(resampled->frames()), 48000, 2);
    float peak = 0;
    // Leaves out the first and last 4800 frames, a tenth of a second each, where the signal starts
    // and stops abruptly and resampling can disturb the level.
    for (std::size_t i = 4800; i < 43200; ++i) peak = std::max(peak, std::fabs(resampled->samples[i]));
    EXPECT_NEAR(peak, 0.5, 0.01);
}

TEST_F(SoundFileReaderTest, NonFiniteSamplesBecomeSilence) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> samples{0.5f, std::numeric_limits<float>::quiet_NaN(), inf, -inf, -0.25f};
    // The default format is float WAV, which can store NaN and infinities; a PCM format could not
    // carry them to the reader.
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
        // Each case gets its own name, so the folder case never meets a file left by an earlier
        // one.
        const QString file = path(QStringLiteral("bad-%1.wav").arg(++n));
        if (c.isFolder) ASSERT_TRUE(QDir().mkpath(file));
        else ASSERT_TRUE(writeBytes(file, c.bytes));
        EXPECT_FALSE(SoundFileReader::read(file).has_value());
    }
    // Here the kind of error matters too; the cases above only require that there is no sound.
    EXPECT_EQ(SoundFileReader::read(path("missing.wav")).error(), SoundFileError::cannotOpen);
    // The edges of the rate range are fine.
    for (quint32 rate : {8000u, 192000u}) {
        ASSERT_TRUE(writeBytes(path("edge.wav"), wavBytes(1, rate)));
        EXPECT_TRUE(SoundFileReader::read(path("edge.wav")).has_value()) << rate;
    }
}

TEST_F(SoundFileReaderTest, ASoundIsBoundedBeforeItIsAllocatedAndAsItIsDecoded) {
    const auto tone = [](double seconds, int rate) {
        std::vector<float> samples(std::size_t(seconds * rate));
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * float(std::sin(0.05 * double(i)));
        return samples;
    };
    // 160000 frames at 8 kHz take about 15 MB as floats, but 20 × 48000 × 24 × 4 bytes at 48 kHz
    // is about 88 MiB. The length alone is within 30 s, so only the size can refuse it.
    std::vector<float> twentyFourChannels(std::size_t(20 * 8000) * 24, 0.1f);
    struct Case {
        const char* rule;
        QString file;
        std::function<bool(const QString&)> write;
        // The text readerOutcome gives. Frames are counted after conversion to 48 kHz: 10 s at 8
        // kHz are 480000, not 80000.
        std::string outcome;
    };
    const Case cases[] = {
        {"a 43-byte FLAC header claiming 2^32 - 2 frames", "claims.flac",
         [](const QString& p) { return writeBytes(p, flacHeaderBytes(4294967294ull)); }, "too long"},
        {"an Ogg whose last page says an hour", "hour.ogg", [](const QString& p) { return writeOggClaiming(p, 3600); },
         "too long"},
        {"a FLAC of unknown length that goes on for 40 s: decoding stops at 30 s", "endless.flac",
         [&](const QString& p) { return writeFlacOfUnknownLength(p, tone(40, 8000), 8000); }, "too long"},
        {"a FLAC of unknown length within the bound is read whole", "unknown.flac",
         [&](const QString& p) { return writeFlacOfUnknownLength(p, tone(10, 8000), 8000); }, "480000 frames"},
        {"31 s of WAV", "long.wav", [&](const QString& p) { return writeSoundFile(p, tone(31, 48000)); }, "too long"},
        {"exactly 30 s of WAV", "edge.wav", [&](const QString& p) { return writeSoundFile(p, tone(30, 48000)); },
         "1440000 frames"},
        {"24 channels for 20 s: more than 64 MiB of floats at 48 kHz", "wide.wav",
         [&](const QString& p) {
             return writeSoundFile(p, twentyFourChannels, 8000, 24, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
         },
         "too long"},
        {"a WAV header claiming 4 GiB over 64 bytes reads what is there", "claims.wav",
         [](const QString& p) {
             // 64 bytes of 16-bit mono are the 32 frames expected below.
             QByteArray bytes = wavBytes(1, 48000, 64);
             // Offset 40 follows 12 bytes of RIFF header, 24 of format chunk and the 4 letters
             // "data". The bytes are little-endian: 0xfffffff0, just under 4 GiB.
             bytes.replace(40, 4, QByteArray("\xf0\xff\xff\xff", 4));  // the data chunk's size
             return writeBytes(p, bytes);
         },
         "32 frames"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const QString file = path(c.file);
        // Written before the fork, so the memory the encoder needs is not charged to the read.
        ASSERT_TRUE(c.write(file));
        const ReaderChildRun run = readerInChild([&] { return readerOutcome(file); });
        EXPECT_EQ(run.answer, c.outcome);
        EXPECT_GE(run.peakGrowthKB, 0) << "the peak could not be reset";
        // 100 MiB in kB: room for the 64 MiB of floats and some working memory, but far below what
        // the false headers claim.
        EXPECT_LT(run.peakGrowthKB, 100 * 1024) << "kB more at the peak";
    }
}

}  // namespace
