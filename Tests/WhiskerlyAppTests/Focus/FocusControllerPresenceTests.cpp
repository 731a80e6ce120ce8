/*
 * Drives a FocusController through idleness, sleep, screen locks and session switches, and checks
 * when a running focus pauses by itself and when it goes on. The tests with fakes move a clock,
 * fire the tick and emit session signals, then read the pause flags and the remaining time.
 * isPaused covers both kinds of pause, while isAwayPaused is true just for one that absence
 * caused, so the two are read together to tell them apart. The last suite puts the real D-Bus
 * session layer in place of the fake one and checks whose lock signals count.
 */
#include "Focus/FocusController.h"

#include "Focus/FocusHarness.h"
#include "Platform/DBusSessionEvents.h"
#include "Platform/FakeSessionServices.h"
#include "Platform/PrivateBus.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Length of a fresh focus in seconds, 1500. Expected remainders are written as this minus the time
// that counted.
constexpr double fullFocus = 25 * 60;

class FocusPresenceTest : public FocusFixture {
protected:
    void startFocus() {
        build();
        focus->start();
    }
    // One tick `seconds` later whose idle sample, if it asks one, answers `idle`.
    void tickWithIdle(double seconds, std::optional<double> idle) {
        // Replaces the whole list, so an answer the previous tick did not ask for cannot be handed
        // to this one.
        idleTime.answers.assign(1, idle);
        tickAfter(seconds);
    }
};

TEST_F(FocusPresenceTest, IdlenessPausesAtTheThresholdAndInputResumesWithTheSameRemainder) {
    startFocus();  // threshold 5 minutes
    // 299 s misses the threshold of 300 s by one second, and the next tick meets it exactly, so
    // the comparison has to include equality.
    tickWithIdle(299, 299);
    EXPECT_FALSE(focus->isPaused());
    tickWithIdle(1, 300);
    EXPECT_TRUE(focus->isPaused());
    EXPECT_TRUE(focus->isAwayPaused());
    EXPECT_DOUBLE_EQ(focus->remaining(), fullFocus - 300) << "not backdated: the idle minutes counted";

    // Time spent away is not deducted: after these 600 s and the two ticks that follow, the
    // remainder is still 1500 - 300 = 1200.
    tickWithIdle(600, 900);
    tickWithIdle(1, 2.5);
    EXPECT_TRUE(focus->isAwayPaused()) << "input must be under 2 s old";
    tickWithIdle(1, 1.5);
    EXPECT_FALSE(focus->isPaused());
    EXPECT_FALSE(focus->isAwayPaused());
    EXPECT_DOUBLE_EQ(focus->remaining(), fullFocus - 300);
    // The 2 s limit is a rule for coming back. In a running focus 2.5 s of idleness is far from
    // the threshold, so this second counts and leaves 1199.
    tickWithIdle(1, 2.5);
    EXPECT_DOUBLE_EQ(focus->remaining(), fullFocus - 301);
}

TEST_F(FocusPresenceTest, IdleReadingsThatMeanNothingChangeNothing) {
    // Infinity would pass a plain "at least 300" comparison and -400 a plain "under 2" one, so
    // such readings have to be rejected before either rule is applied.
    const struct {
        const char* rule;
        std::optional<double> reading;
    } cases[] = {
        {"no reading", std::nullopt},
        {"negative", -400.0},
        {"not a number", std::numeric_limits<double>::quiet_NaN()},
        {"infinite", std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Builds a new controller for each reading, so a pause in one case cannot leak into the
        // next. The 400 s that follow lie beyond the threshold, late enough for the tick to ask.
        startFocus();
        tickWithIdle(400, c.reading);
        EXPECT_FALSE(focus->isPaused());
    }
    // The same readings while away do not count as input either.
    startFocus();
    tickWithIdle(400, 400);
    ASSERT_TRUE(focus->isAwayPaused());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        tickWithIdle(1, c.reading);
        EXPECT_TRUE(focus->isAwayPaused());
    }
}

TEST_F(FocusPresenceTest, IdleTimeIsAskedOnlyOnceTheThresholdIsWithinReach) {
    startFocus();  // threshold 5 minutes
    // The first tick takes a sample, and the time of the next question is worked out from its
    // answer.
    tickWithIdle(1, 10);
    ASSERT_EQ(idleTime.samples, 1);
    // 10 s idle can reach 300 s no sooner than 290 s later; asking starts a little before.
    for (int i = 0; i < 284; ++i) tickWithIdle(1, 0);
    // Asking starts 5 s early, so the next question is due 290 - 5 = 285 s after the first. The
    // 284 ticks stop one second short of that.
    EXPECT_EQ(idleTime.samples, 1);
    // Second 285 after the first sample: idleness that went on since then has reached 10 + 285 =
    // 295 s, still below the threshold.
    tickWithIdle(1, 295);
    EXPECT_EQ(idleTime.samples, 2);
    EXPECT_FALSE(focus->isAwayPaused());
    tickWithIdle(5, 300);
    EXPECT_TRUE(focus->isAwayPaused()) << "paused at the threshold as when every tick asked";

    // Away, every tick asks, so that input is seen within a second.
    const int away = idleTime.samples;
    tickWithIdle(1, 400);
    tickWithIdle(1, 401);
    EXPECT_EQ(idleTime.samples, away + 2);
    tickWithIdle(1, 0.5);
    EXPECT_FALSE(focus->isAwayPaused());

    // A lower threshold counts at once; a clock set back asks again.
    const int back = idleTime.samples;
    tickWithIdle(1, 0);
    EXPECT_EQ(idleTime.samples, back);
    // The last reading of 0.5 s is judged against the new 60 s, so the next question is due after
    // 60 - 0.5 - 5 = 54.5 s. The tick above and the 54 below make 55 s, and the last of them asks.
    setPreferences([](AppPreferences& p) { p.schedule.idleThresholdMinutes = 1; });
    for (int i = 0; i < 54; ++i) tickWithIdle(1, 0);
    EXPECT_EQ(idleTime.samples, back + 1) << "half a second idle can reach 60 s within 55 s";
    // Measured against a clock that went back an hour, the wait would take over an hour to run
    // out, so the next tick asks without waiting for it.
    wall.advance(-3600);
    tickWithIdle(1, 0);
    EXPECT_EQ(idleTime.samples, back + 2);
}

TEST_F(FocusPresenceTest, OneIdleQuestionAtATimeAndALateAnswerAfterAUserPauseIsIgnored) {
    // Holds each question until the test answers it, so that ticks, a pause and a stop can happen
    // in between.
    DeferredIdleTime slow;
    build(&slow);
    focus->start();
    tickAfter(1);
    tickAfter(1);
    EXPECT_EQ(slow.asked.size(), 1u) << "one in flight";
    focus->pauseOrResume();
    // 10 000 s is far above the threshold and would cause an away pause if the answer were still
    // accepted.
    slow.answer(10'000);
    EXPECT_FALSE(focus->isAwayPaused());
    EXPECT_TRUE(focus->isPaused());
    focus->pauseOrResume();
    tickAfter(1);
    // The count is 1 and not 2 because an answer takes its question off the list.
    ASSERT_EQ(slow.asked.size(), 1u) << "asked again once the last answer came";
    focus->stop();
    slow.answer(10'000);
    EXPECT_EQ(focus->phase(), FocusPhase::idle) << "an answer after the focus ended changes nothing";
}

TEST_F(FocusPresenceTest, SleepPausesAndWakeResumesUnlessTheTimeHadRunOut) {
    startFocus();
    tickAfter(60);
    Q_EMIT session.willSleep();
    EXPECT_TRUE(focus->isAwayPaused());
    // The hour passes without a tick, as in sleep, and must not be taken from the focus: 1500 - 60
    // = 1440 s remain after the wake.
    wall.advance(3600);
    session.locked = false;
    Q_EMIT session.didWake();
    EXPECT_FALSE(focus->isPaused());
    EXPECT_DOUBLE_EQ(focus->remaining(), fullFocus - 60);

    // The focus ran out before the machine slept: the break starts at the scheduled end.
    wall.advance(fullFocus);
    // 1440 s were left and 1500 have passed, so the focus was over 60 s before this signal. The
    // elapsed time has to be settled first; pausing first would freeze a focus that was already
    // complete.
    Q_EMIT session.willSleep();
    EXPECT_EQ(focus->phase(), FocusPhase::shortBreak);
    EXPECT_FALSE(focus->isPaused());
    ASSERT_EQ(history.stored.size(), 1u);
    EXPECT_TRUE(history.stored[0].completed);
}

TEST_F(FocusPresenceTest, AMissedWakeIsNoticedByTheNextTick) {
    startFocus();
    Q_EMIT session.willSleep();
    ASSERT_TRUE(focus->isAwayPaused());
    // didWake is not emitted here. The tick alone ends the sleep pause, so a lost signal cannot
    // leave the focus paused for good.
    tickWithIdle(30, 0);
    EXPECT_FALSE(focus->isPaused()) << "a tick proves the machine is awake";
}

TEST_F(FocusPresenceTest, ABreakKeepsCountingThroughLocksAndSleep) {
    startFocus();
    tickAfter(fullFocus);
    ASSERT_EQ(focus->phase(), FocusPhase::shortBreak);
    // The lock, the sleep and the lost session would each pause a focus. The break of 300 s
    // ignores them and loses its 60 s as usual.
    session.locked = true;
    Q_EMIT session.screenLockClaimed(true);
    Q_EMIT session.willSleep();
    Q_EMIT session.sessionResignedActive();
    tickAfter(60);
    EXPECT_EQ(focus->phase(), FocusPhase::shortBreak);
    EXPECT_FALSE(focus->isPaused());
    EXPECT_DOUBLE_EQ(focus->remaining(), 4 * 60);
}

TEST_F(FocusPresenceTest, AUserPauseOutlastsLeavingAndComingBack) {
    startFocus();
    focus->pauseOrResume();
    const int samples = idleTime.samples;
    session.locked = true;
    Q_EMIT session.screenLockClaimed(true);
    // Both the lock and 600 s of idleness would pause a running focus. If they turned the user's
    // pause into an away pause, the unlock below would resume a focus the user had paused by hand.
    tickWithIdle(600, 600);
    session.locked = false;
    Q_EMIT session.screenLockClaimed(false);
    tickWithIdle(1, 0);
    EXPECT_TRUE(focus->isPaused());
    EXPECT_FALSE(focus->isAwayPaused());
    EXPECT_EQ(idleTime.samples, samples) << "idle time is not asked during a user pause";
}

TEST_F(FocusPresenceTest, AContradictedLockCountsOnlyIfTheSessionAgreesASecondLater) {
    const struct {
        const char* rule;
        std::optional<bool> stateAtRecheck;
        bool paused;
    } cases[] = {
        {"the session now says locked: taken", true, true},
        {"still unlocked: dropped", false, false},
        {"the session cannot tell: taken", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The session reports unlocked while the signal claims a lock, which is the contradiction.
        // This also undoes the state the previous case left.
        session.locked = false;
        startFocus();
        Q_EMIT session.screenLockClaimed(true);
        EXPECT_FALSE(focus->isPaused()) << "contradicted at first";
        // No answer counts as locked here, unlike in the tick: a signal has claimed the lock, and
        // nothing contradicts it any longer.
        session.locked = c.stateAtRecheck;
        ASSERT_TRUE(fireOneShot(1.0));
        EXPECT_EQ(focus->isAwayPaused(), c.paused);
    }
}

TEST_F(FocusPresenceTest, TheTickReadsTheLastKnownLockWithoutAskingAndUnknownIsUnlocked) {
    startFocus();
    // Taken after the start, so that questions asked by the start itself are left out.
    const int questions = session.lockQuestions;
    session.locked = std::nullopt;
    tickWithIdle(1, 0);
    EXPECT_FALSE(focus->isPaused()) << "unknown counts as unlocked";
    // Neither this change nor the unlock after it comes with a signal, so the tick has to notice
    // both.
    session.locked = true;  // a lock whose signal was missed
    tickWithIdle(1, 0);
    EXPECT_TRUE(focus->isAwayPaused());
    session.locked = false;
    tickWithIdle(1, 0);
    EXPECT_FALSE(focus->isPaused());
    EXPECT_EQ(session.lockQuestions, questions) << "no question per tick";
}

TEST_F(FocusPresenceTest, SwitchingSessionsPausesUntilNoOtherReasonHolds) {
    startFocus();
    // Two reasons overlap from here: the session is left, then the screen locks. Coming back
    // removes the first, and the pause must hold until the unlock removes the second.
    Q_EMIT session.sessionResignedActive();
    EXPECT_TRUE(focus->isAwayPaused());
    session.locked = true;
    Q_EMIT session.screenLockClaimed(true);
    Q_EMIT session.sessionBecameActive();
    EXPECT_TRUE(focus->isAwayPaused()) << "still locked";
    session.locked = false;
    Q_EMIT session.screenLockClaimed(false);
    EXPECT_FALSE(focus->isPaused());
}

TEST_F(FocusPresenceTest, APresencePauseLeavesTheNapAndDoNotDisturbAlone) {
    startFocus();
    int started = 0, ended = 0;
    focus->onFocusStarted = [&] { ++started; };
    focus->onFocusEnded = [&] { ++ended; };
    // What the start itself did.
    cat.napsBegun = 0;
    sounds.clear();
    // A user pause would wake a napping cat, so a presence pause that wrongly did the same would
    // show in napsEnded.
    cat.napping = true;
    Q_EMIT session.willSleep();
    Q_EMIT session.didWake();
    EXPECT_EQ(started + ended, 0);
    EXPECT_EQ(cat.napsBegun + cat.napsEnded, 0);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(FocusPresenceTest, WithoutSessionOrIdleLayersNothingPausesTheFocus) {
    reminders.build();
    AbsentFocusCat absent;
    FocusController lonely(store(), history, *reminders.coordinator, absent, notifications, calendar, wall, {},
                           services());
    // Set before the start, which creates the tick, so that tickAfter can fire it.
    lonely.makeTimer = timers.factory();
    lonely.start();
    tickAfter(600);
    EXPECT_FALSE(lonely.isPaused());
    EXPECT_DOUBLE_EQ(lonely.remaining(), fullFocus - 600);
}

// The real session layer on a private bus: a screen saver's word counts only from its owner.
class FocusScreenSaverTest : public PrivateBusSuite<FocusScreenSaverTest> {};

TEST_F(FocusScreenSaverTest, OnlyTheScreenSaversOwnerCanPauseAFocus) {
    ASSERT_TRUE(bus->isRunning());
    QDBusConnection services = bus->connect();
    QDBusConnection client = bus->connect();
    QDBusConnection impostor = bus->connect();
    {
        // The inner scope destroys these objects before their bus connections are closed below.
        // The controller is declared last and so goes first, while everything it refers to still
        // exists.
        FakeScreenSaver screenSaver;
        ASSERT_TRUE(screenSaver.publishOn(services));
        DBusSessionEvents events(client, client, 2000);
        CoordinatorHarness reminders;
        reminders.build();
        MemoryFocusHistory history;
        FakeFocusCat cat;
        MessageRecordingPresenter notifications;
        const Calendar calendar = Calendar::named("Europe/Berlin");
        FixedClock wall(calendar.date(QDate(2024, 5, 15), 10, 0, 0));
        FakeTimers timers;
        BubbleStage stage;
        BubblePresenterServices bubbles;
        bubbles.stage = &stage;
        FocusController focus(reminders.store, history, *reminders.coordinator, cat, notifications, calendar, wall,
                              {&events, nullptr}, bubbles);
        focus.makeTimer = timers.factory();
        // The focus starts from a definite unlocked state, so a later pause can stem only from the
        // claims sent below.
        ASSERT_TRUE(waitUntil([&] { return events.sessionLocked() == false; })) << "the screen saver's state is read";
        focus.start();

        sendActiveChanged(impostor, QStringLiteral("org.freedesktop.ScreenSaver"), true);
        // An ignored claim leaves nothing to wait for, so the event loop runs for a fixed time in
        // which the signal can arrive.
        spin(150);
        EXPECT_FALSE(focus.isPaused()) << "another connection's claim";

        screenSaver.lock(true);
        ASSERT_TRUE(waitUntil([&] { return focus.isAwayPaused(); })) << "the owner's lock";

        sendActiveChanged(impostor, QStringLiteral("org.freedesktop.ScreenSaver"), false);
        spin(150);
        EXPECT_TRUE(focus.isAwayPaused()) << "an impostor cannot unlock either";
        screenSaver.lock(false);
        ASSERT_TRUE(waitUntil([&] { return !focus.isPaused(); }));
    }
    PrivateBus::close(impostor);
    PrivateBus::close(client);
    PrivateBus::close(services);
}

}  // namespace
