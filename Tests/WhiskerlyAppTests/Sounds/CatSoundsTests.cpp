/*
 * Drives the cat sound player without audio hardware, real rest delays or a running clock. A play
 * loads its file in the background if needed, the result comes back through the event queue, and
 * the sound is then mixed into whatever the test pulls from the fake output. Ends of sounds are
 * queued too, so the playing count drops and the rest timer starts only once events are processed.
 * Tests therefore follow the order play, await the load, pull, settle, and read the outcome from
 * samples, counters and captured log lines.
 */
#include "Sounds/CatSounds.h"

#include "CatPacks/LogCapture.h"
#include "Platform/FakeAudioOutput.h"
#include "Sounds/FakeRestTimer.h"
#include "Sounds/SoundFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A constant signal has a level that can be worked out by hand: 0.5 is -6 dBFS, so reaching -18
// dBFS takes -12 dB. No sample is zero, so counting non-zero frames gives the length heard.
std::vector<float> constantSound(std::size_t frames, float value = 0.5f) { return std::vector<float>(frames, value); }

// One full-scale sample at the start of each 50 ms window: quiet by loudness, loud by peak.
std::vector<float> spikeSound(std::size_t frames) {
    std::vector<float> samples(frames, 0.0f);
    // At 48 kHz, 2400 frames are 50 ms; 9600 frames thus get spikes at 0, 2400, 4800 and 7200.
    for (std::size_t i = 0; i < frames; i += 2400) samples[i] = 1.0f;
    return samples;
}

// Frames in a pull whose left sample is not silent.
int soundingFrames(const std::vector<float>& samples) {
    int count = 0;
    // Pulled samples are interleaved stereo, so a step of 2 visits the left channel, and the
    // comparison adds 0 or 1.
    for (std::size_t i = 0; i < samples.size(); i += 2) count += samples[i] != 0.0f;
    return count;
}

// Owns one player over a temporary folder and keeps plain pointers to the fakes that the player
// owns. Those pointers are valid only as long as the player and its current timer live.
class CatSoundsTest : public ::testing::Test {
protected:
    // Some tests call this again to get a player with no sounds loaded. The folder and its files
    // stay, and so does the value of the clock.
    void SetUp() override {
        auto fake = std::make_unique<FakeAudioOutput>();
        // The pointer has to be taken before ownership moves into the player.
        output = fake.get();
        sounds = std::make_unique<CatSounds>(std::move(fake), ResourceBundle({folder.path()}));
        // The player makes its timer through this hook, so the pointer stays null until then and
        // follows the latest one made.
        sounds->makeTimer = [this] {
            auto made = std::make_unique<FakeRestTimer>();
            timer = made.get();
            return made;
        };
        // Time stands still unless a test moves it, so a load is never too late by accident.
        sounds->steadySeconds = [this] { return now; };
    }

    void write(const QString& relative, const std::vector<float>& samples, int rate = 48000) {
        // A failed assertion in a helper leaves the helper but not the test that called it.
        ASSERT_TRUE(writeSoundFile(folder.filePath(relative), samples, rate));
    }
    // Delivers the queued completions.
    static void settle() { QCoreApplication::processEvents(); }
    // Waits until no sound is being decoded, delivering what the queue sends back.
    void awaitLoads() {
        QElapsedTimer clock;
        clock.start();
        // Results arrive as queued events, so waiting without processing them would never end the
        // load. The ten second limit turns a hang into a failure.
        while (sounds->isLoading() && clock.elapsed() < 10000) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        ASSERT_FALSE(sounds->isLoading()) << "a load did not come back";
    }
    // Plays a sound and waits for it to load, if it must.
    void playLoaded(SoundChoice choice) {
        sounds->play(choice);
        awaitLoads();
    }
    // Pulls until the mixer has nothing left to play, then delivers the completions.
    std::vector<float> pullAll(int frames = 48000) {
        // One second at 48 kHz covers the longest sound the tests drain this way; a longer one
        // would need more frames.
        auto samples = output->pull(frames);
        settle();
        return samples;
    }
    int count(const LogCapture& log, const QString& text) const {
        int n = 0;
        // Counts lines that contain the text, not occurrences within a line.
        for (const auto& line : log.lines()) n += line.contains(text);
        return n;
    }

    // Members are destroyed in reverse order, so the player goes first and the folder it reads
    // from is removed last.
    QTemporaryDir folder;
    // The player's clock, in seconds; tests move it forward to make a load late.
    double now = 0;
    FakeAudioOutput* output = nullptr;
    FakeRestTimer* timer = nullptr;
    std::unique_ptr<CatSounds> sounds;
};

TEST_F(CatSoundsTest, ARandomMeowNeverRepeatsTheLastAndPlaysWhatItPicked) {
    // Each pool sound has its own length, so what is heard names the pick.
    const std::map<SoundChoice, std::pair<QString, int>> pool{{SoundChoice::shortMeow, {"short-meow", 1000}},
                                                              {SoundChoice::meow1, {"meow-1", 2000}},
                                                              {SoundChoice::meow7, {"meow-7", 3000}},
                                                              {SoundChoice::littleMeow, {"little-meow", 4000}}};
    for (const auto& [choice, file] : pool) write(QStringLiteral("Sounds/%1.wav").arg(file.first), constantSound(std::size_t(file.second)));
    sounds->setVolume(1);
    std::optional<SoundChoice> previous;
    std::set<SoundChoice> heard;
    // Each round drains its sound before the next begins, otherwise two lengths would overlap and
    // the count would no longer name the pick.
    for (int i = 0; i < 40; ++i) {
        playLoaded(SoundChoice::randomMeow);
        ASSERT_TRUE(sounds->lastRandom().has_value());
        const SoundChoice pick = *sounds->lastRandom();
        ASSERT_TRUE(pool.contains(pick));
        // In the first round the optional is empty, which is unequal to any choice, so the check
        // holds without a special case.
        EXPECT_NE(previous, pick) << i;
        EXPECT_EQ(soundingFrames(pullAll()), pool.at(pick).second) << i;
        previous = pick;
        heard.insert(pick);
    }
    // Switching back and forth between two sounds would satisfy the no-repeat rule; this rejects
    // it.
    EXPECT_GE(heard.size(), 3u);
}

TEST_F(CatSoundsTest, TheLaunchPushAndVolumeZeroTouchNothing) {
    LogCapture log;
    write("Sounds/meow-1.wav", constantSound(4800));
    sounds->setChoices(SoundChoices{SoundChoice::meow1, SoundChoice::pop, SoundChoice::tink, SoundChoice::frog,
                                    SoundChoice::funk});
    sounds->setVolume(0.7f);
    EXPECT_EQ(sounds->choices().reminder, SoundChoice::tink);
    EXPECT_EQ(output->opens, 0) << "storing the settings opens no stream";

    // Zero volume has to stop a play before the load and before the stream, for a named choice and
    // for the random one.
    sounds->setVolume(0);
    sounds->play(SoundChoice::meow1);
    sounds->play(SoundChoice::randomMeow);
    EXPECT_EQ(output->opens, 0);
    EXPECT_EQ(sounds->playing(), 0);
    EXPECT_FALSE(sounds->isLoading()) << "a silent play loads nothing";
    EXPECT_EQ(count(log, "gain"), 0);

    sounds->setVolume(-2);
    EXPECT_EQ(sounds->volume(), 0.0f);
    sounds->setVolume(3);
    EXPECT_EQ(sounds->volume(), 1.0f);
    // NaN compares false with both limits, so a plain clamp would let it through; it has to end as
    // silence.
    sounds->setVolume(std::nanf(""));
    EXPECT_EQ(sounds->volume(), 0.0f);
}

TEST_F(CatSoundsTest, ASoundAgainRestartsAndTheStreamClosesASecondAfterTheLast) {
    write("Sounds/short-meow.wav", constantSound(4800));
    sounds->setVolume(1);
    playLoaded(SoundChoice::shortMeow);
    // Half of the 4800 frames are taken, so that a restart (4800 more) can be told from a
    // continuation (2400 more).
    EXPECT_EQ(soundingFrames(output->pull(2400)), 2400);
    sounds->play(SoundChoice::shortMeow);
    // The cut sound still counts until its end has come through the event queue.
    EXPECT_EQ(sounds->playing(), 2);
    settle();
    EXPECT_EQ(sounds->playing(), 1) << "the cut sound reported its end";
    EXPECT_EQ(soundingFrames(pullAll()), 4800) << "the restart plays the whole sound again";
    EXPECT_EQ(sounds->playing(), 0);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->seconds, 1.0);
    EXPECT_TRUE(sounds->hasStream());

    // A sound within that second cancels the rest and plays on the same stream.
    sounds->play(SoundChoice::shortMeow);
    EXPECT_FALSE(timer->isActive());
    // The action is copied out because the fake's own fire() insists on an active timer, and this
    // one has just been stopped.
    const auto action = timer->action;
    action();  // a rest that comes late, while a sound plays
    EXPECT_TRUE(output->isOpen()) << "a playing sound keeps its stream";
    EXPECT_EQ(soundingFrames(pullAll()), 4800);
    EXPECT_EQ(sounds->playing(), 0);
    EXPECT_EQ(output->opens, 1);
    // The drained sound started the rest anew, so this time the timer is active and closes the
    // stream.
    timer->fire();
    EXPECT_FALSE(sounds->hasStream());
    EXPECT_EQ(output->closes, 1);
    EXPECT_TRUE(output->pull(480).empty()) << "a closed stream does no work";

    // The next sound opens a fresh stream, which may come in the other format, and rests again.
    output->format.sampleFormat = AudioSampleFormat::int16;
    sounds->play(SoundChoice::shortMeow);
    EXPECT_EQ(output->opens, 2);
    EXPECT_EQ(output->starts, 2);
    const auto again = pullAll();
    EXPECT_EQ(soundingFrames(again), 4800);
    // A level of -18 dBFS is an amplitude of 0.126, and it must be the same in 16-bit form as in
    // floating point.
    EXPECT_NEAR(again[0], 0.126, 0.001);
    timer->fire();
    EXPECT_EQ(output->closes, 2);
    EXPECT_FALSE(sounds->hasStream());
}

TEST_F(CatSoundsTest, SoundsPlayLoudnessMatchedAtTheVolumeReadPerChunk) {
    for (auto sampleFormat : {AudioSampleFormat::float32, AudioSampleFormat::int16}) {
        SCOPED_TRACE(int(sampleFormat));
        // Loaded sounds are kept, so a new player is needed for the gain to be worked out and
        // logged again in the second format.
        SetUp();
        output->format.sampleFormat = sampleFormat;
        LogCapture log;
        write("Sounds/short-meow.wav", constantSound(48000));
        sounds->setVolume(0.5f);
        playLoaded(SoundChoice::shortMeow);
        // From -6.02 to -18 dBFS is -11.98 dB, logged as -12.0. Half volume then gives 0.126 * 0.5
        // = 0.063.
        EXPECT_TRUE(log.contains("Sound shortMeow gain -12.0 dB"));
        const auto first = output->pull(480);
        ASSERT_EQ(first.size(), 960u) << "stereo";
        for (float sample : first) ASSERT_NEAR(sample, 0.063, 0.001);
        // No new play follows: the sound already running must take the new volume in the very next
        // pull, 0.126 * 0.25 = 0.0315.
        sounds->setVolume(0.25f);
        for (float sample : output->pull(480)) ASSERT_NEAR(sample, 0.0315, 0.001);
    }
}

TEST_F(CatSoundsTest, AStereoFileIsMeasuredOnTheMeanOfItsChannelsAndKeepsThem) {
    LogCapture log;
    std::vector<float> stereo;
    // Unequal channels tell the mean from either side: measuring the left one alone would log
    // -12.0 dB instead.
    for (int f = 0; f < 9600; ++f) stereo.insert(stereo.end(), {0.5f, 0.25f});
    ASSERT_TRUE(writeSoundFile(folder.filePath("Sounds/chirrup.wav"), stereo, 48000, 2));
    sounds->setVolume(1);
    playLoaded(SoundChoice::chirrup);
    // The mean, 0.375, is -8.5 dBFS: 9.5 dB down to the target.
    EXPECT_TRUE(log.contains("Sound chirrup gain -9.5 dB"));
    const auto heard = output->pull(480);
    ASSERT_EQ(heard.size(), 960u);
    // One gain serves both channels, so their ratio of two to one survives: about 0.168 and 0.084.
    EXPECT_NEAR(heard[0], 0.5f * 0.3357f, 0.001);
    EXPECT_NEAR(heard[1], 0.25f * 0.3357f, 0.001);
}

TEST_F(CatSoundsTest, DifferentSoundsOverlapAndTheSumIsClamped) {
    write("Sounds/short-meow.wav", constantSound(9600));
    write("Sounds/meow-1.wav", spikeSound(9600));  // raised until its peak is at -1 dBFS
    write("Sounds/meow-7.wav", spikeSound(9600));
    // About 0.891 for a spike held at the peak ceiling and 0.126 for the steady sound. At half
    // volume they add up to 0.509; at full volume the sum of 1.017 has to come out as 1.
    const float spike = std::pow(10.0f, -1.0f / 20);
    const float steady = std::pow(10.0f, -18.0f / 20);
    struct Case {
        const char* rule;
        float volume;
        SoundChoice first, second;
        float atSpike, between;
    };
    const Case cases[] = {
        {"two sounds add up", 0.5f, SoundChoice::shortMeow, SoundChoice::meow1, 0.5f * (steady + spike), 0.5f * steady},
        {"a sum past full scale is clamped", 1, SoundChoice::shortMeow, SoundChoice::meow1, 1, steady},
        {"two peaks together are clamped", 1, SoundChoice::meow1, SoundChoice::meow7, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        sounds->setVolume(c.volume);
        playLoaded(c.first);
        // Nothing is pulled between the two plays, so both begin at the same frame and their first
        // samples meet.
        playLoaded(c.second);
        const auto samples = output->pull(2400);
        EXPECT_NEAR(samples[0], c.atSpike, 0.002);
        EXPECT_NEAR(samples[1], c.atSpike, 0.002) << "right channel";
        // Index 2 is the left sample of the second frame, where a spike sound is silent.
        EXPECT_NEAR(samples[2], c.between, 0.002);
        // Drains the rest, so the next case does not mix with this one.
        pullAll();
    }
}

TEST_F(CatSoundsTest, AnUnreadableSoundIsReadOnceAndLoggedEachTime) {
    LogCapture log;
    ASSERT_TRUE(writeBytes(folder.filePath("Sounds/meow-1.wav"), "not a sound"));
    write("Sounds/meow-7.wav", constantSound(4800));
    sounds->setVolume(1);

    playLoaded(SoundChoice::meow1);
    EXPECT_EQ(count(log, "Sound not readable: meow1 (cannot be opened)"), 1);
    // Mended on disk, it is still not read again in this process.
    write("Sounds/meow-1.wav", constantSound(4800));
    sounds->play(SoundChoice::meow1);
    sounds->play(SoundChoice::meow1);
    // The failure is remembered: both plays log their line at once, bringing the count to three,
    // and start no load.
    EXPECT_FALSE(sounds->isLoading());
    EXPECT_EQ(count(log, "Sound not readable: meow1 (cannot be opened)"), 3);
    EXPECT_EQ(count(log, "Sound meow1 gain"), 0);
    EXPECT_EQ(sounds->playing(), 0);

    // A missing file is unreadable too.
    playLoaded(SoundChoice::cuteMeow);
    EXPECT_EQ(count(log, "Sound not readable: cuteMeow (missing)"), 1);

    playLoaded(SoundChoice::meow7);
    EXPECT_EQ(sounds->playing(), 1);
    EXPECT_EQ(soundingFrames(pullAll()), 4800);
}

TEST_F(CatSoundsTest, FilesAreFoundInTheirFoldersAndPoofFallsBackToPop) {
    LogCapture log;
    sounds->setVolume(1);
    // The lengths differ so that the frame count tells which file was played.
    write("Sounds/System/Pop.wav", constantSound(1000));
    write("Sounds/System/Submarine.wav", constantSound(1500));
    write("Sounds/chirrup.wav", constantSound(2000));
    write("Resources/Sounds/chirrup.wav", constantSound(2500));  // the bundle's own resource folder comes first
    struct Case {
        const char* rule;
        SoundChoice choice;
        int frames;
    };
    const Case cases[] = {
        {"no poof file: poof plays Pop", SoundChoice::poof, 1000},
        {"a system sound by its name", SoundChoice::submarine, 1500},
        {"a cat sound as WAV, Resources/Sounds before Sounds", SoundChoice::chirrup, 2500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        playLoaded(c.choice);
        EXPECT_EQ(soundingFrames(pullAll()), c.frames);
    }
    // The log names the sound that was asked for, even though another file supplied it.
    EXPECT_TRUE(log.contains("Sound poof gain"));
    EXPECT_FALSE(log.contains("not readable"));
}

TEST_F(CatSoundsTest, WithoutADeviceNothingPlaysUntilOneExistsAndTheFailureIsLoggedOncePerAbsence) {
    LogCapture log;
    const QString noDevice = QStringLiteral("Audio engine didn't start: no audio output device");
    write("Sounds/short-meow.wav", constantSound(4800));
    sounds->setVolume(1);
    output->hasDevice = false;
    playLoaded(SoundChoice::shortMeow);
    // With the first play this makes fifteen attempts to open a stream, but the log line is held
    // back after the first.
    for (int i = 0; i < 14; ++i) sounds->play(SoundChoice::shortMeow);
    EXPECT_EQ(count(log, noDevice), 1) << "fifteen sounds without a device, one line";
    EXPECT_EQ(output->opens, 15) << "each sound still tries";
    EXPECT_EQ(sounds->playing(), 0);

    // A device comes: the sound plays.
    output->hasDevice = true;
    // The flag changes what the fake can open; this call is what tells the player that the outputs
    // changed.
    output->changeOutputs();
    sounds->play(SoundChoice::shortMeow);
    EXPECT_EQ(soundingFrames(pullAll()), 4800);
    EXPECT_EQ(sounds->playing(), 0);
    // Closing the rested stream means the next sound has to open one and so meets the missing
    // device.
    timer->fire();

    // It goes again: that absence is logged once more.
    output->hasDevice = false;
    output->changeOutputs();
    for (int i = 0; i < 3; ++i) sounds->play(SoundChoice::shortMeow);
    EXPECT_EQ(count(log, noDevice), 2);

    // A device that comes and goes while nothing plays counts as well.
    output->changeOutputs();
    // The device flag stays false throughout, so it is the notice of a change that lets the
    // absence be logged again.
    output->changeOutputs();
    sounds->play(SoundChoice::shortMeow);
    EXPECT_EQ(count(log, noDevice), 3);
}

TEST_F(CatSoundsTest, AFirstPlayStartsWhenItsSoundIsInOrNotAtAll) {
    struct Case {
        const char* rule;
        // How far the clock moves between the play and the arrival of its sound. The limit itself
        // still counts as in time.
        double secondsBeforeItIsIn;
        bool mutedMeanwhile;
        bool heard;
    };
    const Case cases[] = {
        {"in within the wait: it starts", 0.04, false, true},
        {"in just at the wait: it starts", CatSounds::firstPlayWait, false, true},
        {"in after the wait: silent", 0.06, false, false},
        {"muted while it loaded: silent", 0, true, false},
    };
    write("Sounds/meow-1.wav", constantSound(4800));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // A fresh player has nothing loaded, which makes the play below a first play again.
        SetUp();
        LogCapture log;
        sounds->setVolume(1);
        sounds->play(SoundChoice::meow1);
        // The play returned before the file was read.
        EXPECT_TRUE(sounds->isLoading());
        EXPECT_EQ(sounds->playing(), 0);
        sounds->play(SoundChoice::meow1);  // asked again meanwhile: still one load
        // The load can finish in the background, but its result is delivered only in awaitLoads,
        // so moving the clock here decides how late it is.
        now += c.secondsBeforeItIsIn;
        if (c.mutedMeanwhile) sounds->setVolume(0);
        awaitLoads();
        EXPECT_EQ(count(log, "Sound meow1 gain"), 1);
        // Two plays were asked for during one load, and still a single sound starts.
        EXPECT_EQ(sounds->playing(), c.heard ? 1 : 0);
        EXPECT_EQ(output->opens, c.heard ? 1 : 0) << "a silent first play opens no stream";
        // In the silent cases the stream was never opened, so the pull comes back empty and counts
        // zero.
        EXPECT_EQ(soundingFrames(pullAll()), c.heard ? 4800 : 0);

        // Either way the sound is in now, and the next play starts at once.
        sounds->setVolume(1);
        sounds->play(SoundChoice::meow1);
        EXPECT_FALSE(sounds->isLoading());
        EXPECT_EQ(sounds->playing(), 1);
        EXPECT_EQ(soundingFrames(pullAll()), 4800);
    }
}

TEST_F(CatSoundsTest, BadFilesGiveOneLineEachAndNearSilenceIsNoBurst) {
    // Zeros among the near-silent samples: once 0 x an infinite gain, NaN.
    std::vector<float> nearSilence(9600, 1e-40f);
    // With samples this small, the gain needed is about 0.126 / 1e-40, beyond the range of a
    // float, so it would become infinite.
    for (std::size_t i = 0; i < nearSilence.size(); i += 3) nearSilence[i] = 0;
    struct Case {
        const char* rule;
        SoundChoice choice;
        QString file;
        std::function<bool(const QString&)> write;
        QString line;
    };
    const Case cases[] = {
        {"a FLAC header claiming 2^32 - 2 frames", SoundChoice::meow1, "Sounds/meow-1.wav",
         [](const QString& p) { return writeBytes(p, flacHeaderBytes(4294967294ull)); },
         "Sound not readable: meow1 (too long)"},
        {"an Ogg that says it lasts an hour", SoundChoice::meow7, "Sounds/meow-7.wav",
         [](const QString& p) { return writeOggClaiming(p, 3600); }, "Sound not readable: meow7 (too long)"},
        {"a float WAV of samples near 1e-40", SoundChoice::littleMeow, "Sounds/little-meow.wav",
         [&](const QString& p) { return writeSoundFile(p, nearSilence); }, "Sound littleMeow too quiet to level"},
    };
    sounds->setVolume(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        LogCapture log;
        ASSERT_TRUE(c.write(folder.filePath(c.file)));
        QElapsedTimer clock;
        clock.start();
        playLoaded(c.choice);
        // Measured in real time, not by the fixture's clock: a file that claims to be far too long
        // must be turned down quickly.
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(count(log, c.line), 1);
        // For the near-silent file this also shows that no gain line was written.
        EXPECT_EQ(count(log, toString(c.choice)), 1) << "no other line names the sound";
        // Played as it is: silence, not a burst at full scale.
        for (float sample : pullAll()) ASSERT_EQ(sample, 0.0f);
    }
}

TEST_F(CatSoundsTest, GoingAwayStopsTheLoadInProgressAndDropsTheRest) {
    // Thirty seconds at 8 kHz: the longest sound, and seconds of resampling for all four.
    const std::vector<float> longest(30 * 8000, 0.25f);
    const SoundChoice choices[] = {SoundChoice::meow1, SoundChoice::meow7, SoundChoice::cuteMeow,
                                   SoundChoice::littleMeow};
    for (const char* file : {"meow-1", "meow-7", "cute-meow", "little-meow"})
        write(QStringLiteral("Sounds/%1.wav").arg(QLatin1String(file)), longest, 8000);
    // A muted play would load nothing, and there would be nothing to interrupt.
    sounds->setVolume(1);
    for (auto choice : choices) sounds->play(choice);
    ASSERT_TRUE(sounds->isLoading());
    QThread::msleep(30);  // the first load is under way

    QElapsedTimer clock;
    clock.start();
    // Destroying the player must not wait for the four loads to finish. The fixture's pointer to
    // the output is stale from here on.
    sounds.reset();
    EXPECT_LT(clock.elapsed(), 250) << "ms to go away with four long loads asked for";
}

TEST_F(CatSoundsTest, AStreamThatFailsOrLosesItsDeviceIsOpenedAgain) {
    LogCapture log;
    write("Sounds/long-meow.wav", constantSound(48000));
    sounds->setVolume(1);

    // An error right at the start.
    output->startError = QStringLiteral("OpenError");
    // The sound does get loaded here although its stream fails, so the later plays need no
    // waiting.
    playLoaded(SoundChoice::longMeow);
    EXPECT_TRUE(log.contains("Audio engine didn't start: OpenError"));
    EXPECT_FALSE(output->isOpen());
    EXPECT_EQ(sounds->playing(), 0);
    output->startError.reset();

    // The device vanishes mid-sound: silence, a log line, and the sound counts as ended.
    sounds->play(SoundChoice::longMeow);
    output->pull(480);
    output->fail(QStringLiteral("IOError"));
    // The failure reaches the player through the event queue, so it has to be delivered before the
    // state is read.
    settle();
    EXPECT_TRUE(log.contains("Audio engine didn't start: IOError"));
    EXPECT_EQ(sounds->playing(), 0);
    sounds->play(SoundChoice::longMeow);
    // One open failed at the start, the second was lost mid-sound, and this is the third.
    EXPECT_EQ(output->opens, 3);
    EXPECT_EQ(soundingFrames(output->pull(480)), 480);

    // A change of outputs leaves a playing stream alone, and drops a quiet one at once.
    output->changeOutputs();
    EXPECT_TRUE(output->isOpen());
    // Once drained, the stream is open but resting, which is the state in which a change of
    // outputs may close it.
    pullAll();
    ASSERT_TRUE(timer->isActive());
    output->changeOutputs();
    EXPECT_FALSE(output->isOpen());
    EXPECT_FALSE(timer->isActive());
    sounds->play(SoundChoice::longMeow);
    EXPECT_EQ(output->opens, 4) << "the next sound opens the new default";
    EXPECT_EQ(soundingFrames(output->pull(480)), 480);

    // The device went while the stream rested: the next sound is silent and logged, and the
    // one after the device is back plays.
    pullAll();
    timer->fire();
    output->hasDevice = false;
    sounds->play(SoundChoice::longMeow);
    EXPECT_EQ(count(log, "Audio engine didn't start: no audio output device"), 1);
    EXPECT_EQ(sounds->playing(), 0);
    output->hasDevice = true;
    // No change of outputs is announced, so this shows that a play tries the device again by
    // itself.
    sounds->play(SoundChoice::longMeow);
    // The silent attempt without a device was the fifth open, and it counts too.
    EXPECT_EQ(output->opens, 6);
    EXPECT_EQ(soundingFrames(output->pull(480)), 480);
}

TEST_F(CatSoundsTest, AFailureReportedWhileStartingLeavesNothingHalfOpen) {
    LogCapture log;
    write("Sounds/short-meow.wav", constantSound(4800));
    sounds->setVolume(1);
    output->startError = QStringLiteral("FatalError");
    // The fake reports the failure while the start call is still running, so the player hears of
    // it in the middle of opening.
    output->failsInsideStart = true;
    playLoaded(SoundChoice::shortMeow);
    settle();
    EXPECT_TRUE(log.contains("Audio engine didn't start: FatalError"));
    EXPECT_FALSE(output->isOpen());
    EXPECT_EQ(sounds->playing(), 0);

    output->startError.reset();
    // The sound is already loaded, so a full-length play shows that the failed start left nothing
    // in the way.
    sounds->play(SoundChoice::shortMeow);
    EXPECT_EQ(soundingFrames(pullAll()), 4800);
}

TEST_F(CatSoundsTest, APreviewWhileMutedIsHeardAndLeavesTheVolumeAlone) {
    write("Sounds/short-meow.wav", constantSound(4800));
    sounds->setVolume(0);
    // The level passed in replaces the stored volume for this sound: 0.126 * 0.5 = 0.063, even
    // though the volume is 0.
    sounds->preview(SoundChoice::shortMeow, 0.5f);
    awaitLoads();
    EXPECT_EQ(sounds->volume(), 0.0f);
    const auto heard = output->pull(480);
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard[0], 0.063, 0.001);
    pullAll();

    sounds->play(SoundChoice::shortMeow);
    EXPECT_EQ(sounds->playing(), 0);
    // The preview's level must not linger: a normal play goes by the stored volume again.
    EXPECT_EQ(soundingFrames(output->pull(4800)), 0) << "the mute holds after the preview";

    sounds->preview(SoundChoice::shortMeow, 0);
    EXPECT_EQ(sounds->playing(), 0) << "a preview at level 0 is silent";
}

}  // namespace
