/*
 * Checks the sounds of the pinball by counting the voices that CatSounds reports as playing and by
 * pulling samples from a fake audio output. PinballSounds decides whether a launch, bump or return
 * home is heard, and CatSounds owns the output and opens the stream when the first sound needs it.
 * Finished and cut voices are reported through the event loop, so settle() must run before such a
 * count is read.
 */
#include "Settings/PinballSounds.h"

#include "CatPacks/LogCapture.h"
#include "Platform/Clock.h"
#include "Platform/FakeAudioOutput.h"
#include "Platform/RandomSource.h"
#include "Sounds/CatSounds.h"
#include "Sounds/FakeRestTimer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

bool anySound(const std::vector<float>& samples) {
    return std::any_of(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
}

struct PinballSoundsFixture : ::testing::Test {
    void SetUp() override {
        auto fake = std::make_unique<FakeAudioOutput>();
        // CatSounds takes ownership in the next step; this plain pointer stays valid only as long
        // as cat holds the output.
        output = fake.get();
        cat = std::make_unique<CatSounds>(std::move(fake), ResourceBundle({folder.path()}));
        cat->makeTimer = [this] {
            auto made = std::make_unique<FakeRestTimer>();
            // Keeps hold of the latest rest timer so that a test can run its action without
            // waiting.
            timer = made.get();
            return made;
        };
        cat->setVolume(1);
        sounds = std::make_unique<PinballSounds>(cat.get(), clock, random);
    }
    static void settle() { QCoreApplication::processEvents(); }

    QTemporaryDir folder;
    FixedClock clock{Date(1000)};
    SeededRandomSource random{9};
    FakeAudioOutput* output = nullptr;
    FakeRestTimer* timer = nullptr;
    // Declared before sounds, which points to it, so that sounds is destroyed first.
    std::unique_ptr<CatSounds> cat;
    std::unique_ptr<PinballSounds> sounds;
};

TEST_F(PinballSoundsFixture, KnocksCloserThanTheGuardAreOne) {
    struct Case {
        const char* rule;
        double gap;
        int playing;
    };
    const Case cases[] = {{"30 ms apart: one knock", 0.03, 1}, {"45 ms is still inside", 0.045, 1}, {"50 ms apart: two", 0.05, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Builds everything anew, so each case starts with no voice playing and no earlier knock
        // holding the guard.
        SetUp();
        sounds->bump(0.5);
        clock.advance(c.gap);
        sounds->bump(0.5);
        EXPECT_EQ(cat->playing(), c.playing);
    }
}

TEST_F(PinballSoundsFixture, MutedPlaysNothingOpensNoStreamButTheGuardMovesOn) {
    cat->setVolume(0);
    // None of these three calls may open the stream: at volume 0 the device is left alone.
    sounds->launch(1);
    sounds->bump(1);
    sounds->home();
    EXPECT_EQ(cat->playing(), 0);
    EXPECT_EQ(output->opens, 0);
    EXPECT_FALSE(cat->hasStream());
    cat->setVolume(1);
    // The muted knock took the guard: 30 ms later is still inside it.
    clock.advance(0.03);
    sounds->bump(1);
    EXPECT_EQ(cat->playing(), 0);
    clock.advance(0.03);
    // This knock is 60 ms after the muted one but only 30 ms after the dropped one. It plays, so a
    // dropped knock does not start the guard again.
    sounds->bump(1);
    EXPECT_EQ(cat->playing(), 1);
    EXPECT_TRUE(anySound(output->pull(480)));
}

TEST_F(PinballSoundsFixture, ASoftThrowIsSilentAndAHarderOneChirps) {
    // A throw of 0.05 is still silent and doesn't open the stream either; 0.06 is heard.
    sounds->launch(0.05);
    EXPECT_EQ(cat->playing(), 0);
    EXPECT_EQ(output->opens, 0);
    sounds->launch(0.06);
    EXPECT_EQ(cat->playing(), 1);
    EXPECT_TRUE(anySound(output->pull(2400)));
}

TEST_F(PinballSoundsFixture, TheVoicesTakeTurnsAndAFifthSoundCutsTheFirst) {
    for (int i = 0; i < 4; ++i) {
        // Four voices are used in turn, 0 to 3, and after the fourth sound the next is 0 again.
        EXPECT_EQ(sounds->nextVoice(), i);
        sounds->home();
    }
    EXPECT_EQ(sounds->nextVoice(), 0);
    EXPECT_EQ(cat->playing(), 4);
    sounds->home();
    settle();
    // The cut of the first voice is reported: four still sound.
    EXPECT_EQ(cat->playing(), 4);
}

TEST_F(PinballSoundsFixture, TheStreamClosesASecondAfterTheLastSound) {
    sounds->home();
    sounds->bump(1);
    ASSERT_TRUE(cat->hasStream());
    // Pulls enough samples for both sounds to play to their end.
    output->pull(48000);
    settle();
    EXPECT_EQ(cat->playing(), 0);
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->active);
    EXPECT_DOUBLE_EQ(timer->seconds, 1.0);
    EXPECT_TRUE(cat->hasStream());
    // Does by hand what a one-shot timer does when it runs out: it becomes inactive, then runs its
    // action. Until then the stream stays open for a sound that may follow.
    timer->active = false;
    timer->action();
    EXPECT_FALSE(cat->hasStream());
}

TEST_F(PinballSoundsFixture, WithoutADeviceTheBallIsSilentAndTheSoundsSayWhy) {
    // Early enough, because the output is not opened before the first sound.
    output->hasDevice = false;
    LogCapture log;
    sounds->launch(1);
    sounds->home();
    EXPECT_EQ(cat->playing(), 0);
    EXPECT_TRUE(log.lines().join('\n').contains(QStringLiteral("Audio engine didn't start")));
}

TEST(PinballSoundsTests, WithoutCatSoundsNothingHappens) {
    FixedClock clock;
    SeededRandomSource random(1);
    PinballSounds sounds(nullptr, clock, random);
    sounds.launch(1);
    sounds.bump(1);
    sounds.home();
    // Without CatSounds the calls return without using up a voice, so the turn stays at 0.
    EXPECT_EQ(sounds.nextVoice(), 0);
}

}  // namespace
