/*
 * Checks the state machine that moves from idle through focus, short or long break and ready. The
 * operations receive the current moment as an argument, so the tests play hours of use with fixed
 * offsets from one date. A phase that runs out is ended by tick, or by stop on its way to idle;
 * start, tick, stop and skipBreak answer with a list of events, while pause and resume answer with
 * a bool. The lists are compared whole, so the order of events counts as much as their content.
 */
#include "Focus/FocusTimer.h"
#include "Focus/FocusEventPrinters.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using Events = std::vector<FocusEvent>;

namespace {

const Date t(760000000);  // any fixed moment; the timer does no calendar work
// The helper that builds expected records uses this id, so a timer whose record is compared with
// it must be started with the same id.
const QUuid kId = QUuid::fromString(QStringLiteral("A0B1C2D3-E4F5-4677-8899-AABBCCDDEEFF"));
const FocusSettings standard;  // 25 / 5 / 15, long break after 4

// start and end span the whole session including pauses, while focused holds only the running
// time. With a 300 second pause a full session is finished(t, t + 1800, 1500, true).
FocusEvent finished(Date start, Date end, double focused, bool completed, int planned = 25) {
    return FocusEvents::SessionFinished{FocusSession{kId, start, end, planned, focused, completed}};
}
FocusEvent breakStarted(bool isLong) { return FocusEvents::BreakStarted{isLong}; }
const FocusEvent focusStarted = FocusEvents::FocusStarted{};
const FocusEvent breakEnded = FocusEvents::BreakEnded{};
const FocusEvent stopped = FocusEvents::Stopped{};

// Needs settings only for the start; later ticks take their own, so a test with special settings
// must pass them again each time.
FocusTimer focusingSince(Date start, const FocusSettings& settings = standard) {
    FocusTimer timer;
    EXPECT_EQ(timer.start(start, settings, kId), Events{focusStarted});
    return timer;
}

// A timer in a short break that began at t + 1500 and ends at t + 1800.
FocusTimer inShortBreak() {
    auto timer = focusingSince(t);
    timer.tick(t + 1500, standard);
    EXPECT_EQ(timer.phase(), FocusPhase::shortBreak);
    return timer;
}

// Leaves the break 200 seconds before its end, with one completed focus counted in the cycle.
FocusTimer inReady() {
    auto timer = inShortBreak();
    timer.skipBreak(t + 1600);
    return timer;
}

TEST(FocusTimer, AFullCycleHasThreeShortBreaksThenTheLongOne) {
    FocusTimer timer;
    Date now = t;
    // The count returns to 0 when the long break begins, not when it ends.
    const int expectedCounts[] = {1, 2, 3, 0};
    for (int focus = 0; focus < 4; ++focus) {
        SCOPED_TRACE(focus + 1);
        const auto id = QUuid::createUuid();
        ASSERT_EQ(timer.start(now, standard, id), Events{focusStarted});
        EXPECT_EQ(timer.phaseDuration(), 1500);
        const Date focusEnd = now + 1500;
        const auto events = timer.tick(focusEnd, standard);
        const bool isLong = focus == 3;
        // Every round has its own id, so a record that carried over the id of an earlier session
        // would fail here.
        const FocusEvent record = FocusEvents::SessionFinished{FocusSession{id, now, focusEnd, 25, 1500, true}};
        EXPECT_EQ(events, (Events{record, breakStarted(isLong)}));
        EXPECT_EQ(timer.phase(), isLong ? FocusPhase::longBreak : FocusPhase::shortBreak);
        EXPECT_EQ(timer.completedInCycle(), expectedCounts[focus]);
        EXPECT_EQ(timer.phaseDuration(), isLong ? 900 : 300);
        EXPECT_EQ(timer.phaseEndsAt(), focusEnd + timer.phaseDuration());
        // The next focus starts at the very end of the break. The four rounds therefore run
        // without gaps: 4 x 1500 + 3 x 300 + 900 = 7800 seconds.
        now = *timer.phaseEndsAt();
        EXPECT_EQ(timer.tick(now, standard), Events{breakEnded});
        EXPECT_EQ(timer.phase(), FocusPhase::ready);
        EXPECT_EQ(timer.completedInCycle(), expectedCounts[focus]);
    }
}

TEST(FocusTimer, ALateTickTakesOneTransitionAndLaysTheBreakFromTheScheduledEnd) {
    auto timer = focusingSince(t);
    // The tick comes 2100 seconds late, yet the session ends at t + 1500 and the break is laid
    // from there to t + 1800. That end has passed as well, but one call takes one transition, so
    // the same moment has to be ticked again to end the break.
    EXPECT_EQ(timer.tick(t + 3600, standard), (Events{finished(t, t + 1500, 1500, true), breakStarted(false)}));
    EXPECT_EQ(timer.phase(), FocusPhase::shortBreak);
    EXPECT_EQ(timer.phaseEndsAt(), t + 1800);
    EXPECT_FALSE(timer.sessionID().has_value());
    EXPECT_EQ(timer.tick(t + 3600, standard), Events{breakEnded});
    EXPECT_EQ(timer.phase(), FocusPhase::ready);
    // Ready has no scheduled end, so ticks find nothing to do until the next start.
    EXPECT_EQ(timer.tick(t + 3601, standard), Events{});
}

TEST(FocusTimer, PausedTimeMovesTheEndAndIsNotFocused) {
    auto timer = focusingSince(t);
    ASSERT_TRUE(timer.pause(t + 600));
    EXPECT_TRUE(timer.isPaused());
    // While paused there is no end to report, because it depends on when the focus is resumed. The
    // remaining time is held instead: 1500 - 600 = 900.
    EXPECT_FALSE(timer.phaseEndsAt().has_value());
    EXPECT_FALSE(timer.runningSince().has_value());
    EXPECT_EQ(timer.focusedSeconds(), 600);
    // Frozen while paused.
    EXPECT_EQ(timer.remaining(t + 700), 900);
    EXPECT_EQ(timer.remaining(t + 5000), 900);
    EXPECT_DOUBLE_EQ(timer.progress(t + 5000), 0.4);
    EXPECT_EQ(timer.tick(t + 5000, standard), Events{});

    // 900 seconds were left, so the new end is t + 900 + 900 = t + 1800, later than the first one
    // by the 300 seconds of the pause.
    ASSERT_TRUE(timer.resume(t + 900));
    EXPECT_EQ(timer.phaseEndsAt(), t + 1800);
    EXPECT_EQ(timer.tick(t + 1799, standard), Events{});
    EXPECT_EQ(timer.tick(t + 1800, standard), (Events{finished(t, t + 1800, 1500, true), breakStarted(false)}));
}

TEST(FocusTimer, StopHasFourOutcomes) {
    struct Case {
        const char* rule;
        // Each case builds its own timer, so no case sees the state another one left.
        std::function<FocusTimer()> make;
        Date stopAt;
        Events expected;
    };
    // A phase end that is due by the stop moment is handled first, and exactly at the end counts
    // as due. At t + 1600 the focus is therefore recorded as completed at t + 1500, and its break
    // starts before the stop cuts it off.
    const Case cases[] = {
        {"a running focus is saved as not completed", [] { return focusingSince(t); }, t + 754,
         {finished(t, t + 754, 754, false), stopped}},
        {"a paused focus counts only its running time",
         [] {
             auto timer = focusingSince(t);
             // The record ends at the stop, t + 2000, not at the pause, but it counts only the 600
             // seconds before the pause.
             timer.pause(t + 600);
             return timer;
         },
         t + 2000, {finished(t, t + 2000, 600, false), stopped}},
        {"a break that still runs just stops", inShortBreak, t + 1700, {stopped}},
        {"ready just stops", inReady, t + 1700, {stopped}},
        {"a break past its end ends first", inShortBreak, t + 1800, {breakEnded, stopped}},
        {"a focus past its end completes and starts its break first", [] { return focusingSince(t); }, t + 1600,
         {finished(t, t + 1500, 1500, true), breakStarted(false), stopped}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        auto timer = c.make();
        EXPECT_EQ(timer.stop(c.stopAt, standard), c.expected);
        EXPECT_EQ(timer, FocusTimer()) << "stop leaves a fresh idle timer";
    }
}

TEST(FocusTimer, OperationsOutsideTheirStateChangeNothing) {
    const auto paused = [] {
        auto timer = focusingSince(t);
        timer.pause(t + 600);
        return timer;
    };
    struct Case {
        const char* rule;
        std::function<FocusTimer()> make;
        std::function<bool(FocusTimer&)> act;  // true when the operation reported doing something
    };
    // From t + 1500 on a focus can no longer be paused, even when no tick has come yet: its end is
    // due and cannot be pushed back. The lambdas turn both kinds of result, bool and event list,
    // into one bool.
    const Case cases[] = {
        {"start during a focus", [] { return focusingSince(t); },
         [](FocusTimer& x) { return !x.start(t + 10, standard, QUuid::createUuid()).empty(); }},
        {"start during a break", inShortBreak,
         [](FocusTimer& x) { return !x.start(t + 1600, standard, QUuid::createUuid()).empty(); }},
        {"pause during a break", inShortBreak, [](FocusTimer& x) { return x.pause(t + 1600); }},
        {"pause when idle", [] { return FocusTimer(); }, [](FocusTimer& x) { return x.pause(t); }},
        {"pause at the scheduled end", [] { return focusingSince(t); },
         [](FocusTimer& x) { return x.pause(t + 1500); }},
        {"pause after the scheduled end", [] { return focusingSince(t); },
         [](FocusTimer& x) { return x.pause(t + 1600); }},
        {"pause twice", paused, [](FocusTimer& x) { return x.pause(t + 700); }},
        {"resume a running focus", [] { return focusingSince(t); }, [](FocusTimer& x) { return x.resume(t + 10); }},
        {"resume in a break", inShortBreak, [](FocusTimer& x) { return x.resume(t + 1600); }},
        {"tick before the end", [] { return focusingSince(t); },
         [](FocusTimer& x) { return !x.tick(t + 1499.9, standard).empty(); }},
        {"tick while paused", paused, [](FocusTimer& x) { return !x.tick(t + 9999, standard).empty(); }},
        {"tick when idle", [] { return FocusTimer(); }, [](FocusTimer& x) { return !x.tick(t, standard).empty(); }},
        {"tick in ready", inReady, [](FocusTimer& x) { return !x.tick(t + 9999, standard).empty(); }},
        {"stop when idle", [] { return FocusTimer(); }, [](FocusTimer& x) { return !x.stop(t, standard).empty(); }},
        {"skip during a focus", [] { return focusingSince(t); },
         [](FocusTimer& x) { return !x.skipBreak(t + 10).empty(); }},
        {"skip in ready", inReady, [](FocusTimer& x) { return !x.skipBreak(t + 1700).empty(); }},
        {"skip when idle", [] { return FocusTimer(); }, [](FocusTimer& x) { return !x.skipBreak(t).empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        auto timer = c.make();
        // The copy catches an operation that reports nothing done but has still altered the timer.
        const auto before = timer;
        EXPECT_FALSE(c.act(timer));
        EXPECT_EQ(timer, before);
    }
}

TEST(FocusTimer, SkippingABreakWaitsInReadyAndKeepsTheCycle) {
    for (bool longBreak : {false, true}) {
        SCOPED_TRACE(longBreak ? "long break" : "short break");
        auto settings = standard;
        // Two focuses are completed below, so a cycle of 2 reaches its long break and a cycle of 4
        // gives another short one.
        settings.longBreakEvery = longBreak ? 2 : 4;
        auto timer = focusingSince(t, settings);
        timer.tick(t + 1500, settings);
        timer.start(t, settings, kId);  // ignored in a break
        timer.tick(t + 1800, settings);  // break ended: ready
        timer.start(t + 1800, settings, kId);
        timer.tick(t + 3300, settings);
        ASSERT_EQ(timer.phase(), longBreak ? FocusPhase::longBreak : FocusPhase::shortBreak);
        // The count is 0 in the long break, where the cycle has begun anew, and 2 in the short
        // one. Skipping must keep either value.
        const int count = timer.completedInCycle();
        // The outcome does not depend on the time given.
        EXPECT_EQ(timer.skipBreak(Date::distantPast()), Events{breakEnded});
        EXPECT_EQ(timer.phase(), FocusPhase::ready);
        EXPECT_EQ(timer.completedInCycle(), count);
        EXPECT_EQ(timer.phaseDuration(), 0);
        EXPECT_FALSE(timer.phaseEndsAt().has_value());
    }
}

TEST(FocusTimer, AFocusStartedFromReadyContinuesTheCycle) {
    FocusTimer timer;
    Date now = t;
    for (int i = 0; i < 3; ++i) {
        timer.start(now, standard, kId);
        timer.tick(now + 1500, standard);
        // The break is skipped at the moment it begins, so the focuses follow each other back to
        // back and now moves by 1500 only.
        timer.skipBreak(now + 1500);
        now = now + 1500;
    }
    ASSERT_EQ(timer.completedInCycle(), 3);
    EXPECT_EQ(timer.start(now, standard, kId), Events{focusStarted});
    EXPECT_EQ(timer.completedInCycle(), 3);
    // The fourth completed focus brings the long break, which shows that skipped breaks do not
    // restart the cycle.
    EXPECT_EQ(timer.tick(now + 1500, standard), (Events{finished(now, now + 1500, 1500, true), breakStarted(true)}));
    EXPECT_EQ(timer.completedInCycle(), 0);
}

TEST(FocusTimer, TheTickThatEndsAFocusReadsTheSettingsOfThatMoment) {
    auto timer = focusingSince(t);  // planned with 25 minutes
    timer.tick(t + 1500, standard);
    timer.skipBreak(t + 1500);
    ASSERT_EQ(timer.completedInCycle(), 1);
    timer.start(t + 1500, standard, kId);
    // The cycle was shortened to 2 while this focus ran, and the lengths changed too.
    const FocusSettings changed(true, 50, 10, 30, 2, 4, false, true, 2);
    // The record keeps the 25 minutes planned at its start, and the end stays at t + 3000. The
    // count reaches 2, which fills the shortened cycle, so the long break follows with the new
    // length of 30 minutes = 1800 seconds.
    EXPECT_EQ(timer.tick(t + 3000, changed), (Events{finished(t + 1500, t + 3000, 1500, true), breakStarted(true)}));
    EXPECT_EQ(timer.phaseDuration(), 1800);
    EXPECT_EQ(timer.phaseEndsAt(), t + 4800);
    // A running phase keeps the end it was given.
    EXPECT_EQ(timer.tick(t + 4799, standard), Events{});
}

TEST(FocusTimer, RemainingAndProgress) {
    const FocusTimer idle;
    EXPECT_EQ(idle.remaining(t), 0);
    EXPECT_EQ(idle.progress(t), 0);
    const auto ready = inReady();
    // The phase duration is 0 in ready, so progress has to answer 0 without dividing by it.
    EXPECT_EQ(ready.remaining(t + 1700), 0);
    EXPECT_EQ(ready.progress(t + 1700), 0);

    const auto running = focusingSince(t);
    EXPECT_EQ(running.remaining(t), 1500);
    EXPECT_EQ(running.progress(t), 0);
    EXPECT_EQ(running.remaining(t + 375), 1125);
    EXPECT_DOUBLE_EQ(running.progress(t + 375), 0.25);
    // No tick has ended this focus, so it is still running 500 seconds past its end. Both values
    // stop at their limits: remaining does not go below 0 and progress does not go above 1.
    EXPECT_EQ(running.remaining(t + 2000), 0);
    EXPECT_EQ(running.progress(t + 2000), 1);
    // A moment before the start does not give negative progress.
    EXPECT_EQ(running.progress(t - 100), 0);

    const auto rest = inShortBreak();
    // The break runs from t + 1500 to t + 1800, so t + 1650 is its middle.
    EXPECT_EQ(rest.remaining(t + 1650), 150);
    EXPECT_DOUBLE_EQ(rest.progress(t + 1650), 0.5);
}

TEST(FocusTimer, RunningFocusHoldsItsSessionFields) {
    auto timer = focusingSince(t);
    EXPECT_EQ(timer.phase(), FocusPhase::focus);
    EXPECT_EQ(timer.sessionID(), kId);
    EXPECT_EQ(timer.sessionStart(), t);
    EXPECT_EQ(timer.runningSince(), t);
    EXPECT_EQ(timer.phaseEndsAt(), t + 1500);
    // This value is there only during a pause; a running focus has phaseEndsAt instead.
    EXPECT_FALSE(timer.pausedRemaining().has_value());
    // Two pauses add up their running spans.
    timer.pause(t + 100);
    timer.resume(t + 200);
    timer.pause(t + 450);
    // The running spans are 0 to 100 and 200 to 450, so 100 + 250 = 350 seconds are focused and
    // 1500 - 350 = 1150 remain.
    EXPECT_EQ(timer.focusedSeconds(), 350);
    EXPECT_EQ(timer.pausedRemaining(), 1150);
    timer.resume(t + 1000);
    // The span still running at the stop counts too: 350 + (1100 - 1000) = 450.
    EXPECT_EQ(timer.stop(t + 1100, standard), (Events{finished(t, t + 1100, 450, false), stopped}));
}

}  // namespace
