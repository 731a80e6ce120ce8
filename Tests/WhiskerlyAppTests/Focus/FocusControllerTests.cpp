/*
 * Checks the commands of FocusController and what follows from them: phases, callbacks, change
 * signals, sounds and stored sessions. A focus of 25 minutes leads into a short break of 5, the
 * break into a ready state, and from there start opens the next focus. Time moves when a test
 * advances the fake clock, and the controller takes notice at the next tick or command. Several
 * tests run a table of functions on the fixture, some with a fresh controller for each row, others
 * with one controller whose rows build on each other.
 */
#include "Focus/FocusController.h"

#include "Focus/FocusHarness.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class FocusControllerTest : public FocusFixture {
public:  // the case tables' steps reach in
    // Runs a fresh focus to its end with one tick at the scheduled end: a short break begins.
    void runFocusToBreak() {
        // Expects build to have been called. The tick lands exactly on second 1500, which leaves
        // the break its full 5 minutes.
        focus->start();
        tickAfter(25 * 60);
    }
    void runToReady() {
        // Skipping does nothing outside a break, so the focus has to run to its end first.
        runFocusToBreak();
        focus->skipBreak();
    }
};

TEST_F(FocusControllerTest, StartBeginsAFocusOnlyFromIdleOrReadyWithFocusOn) {
    struct Case {
        const char* rule;
        std::function<void(FocusControllerTest&)> arrange;
        FocusPhase expected;
        int completedInCycle;
    };
    // The row that turns focus off comes last because the preferences outlive build: a row after
    // it would find focus still off.
    const Case cases[] = {
        {"idle: a focus of the stored length", [](FocusControllerTest&) {}, FocusPhase::focus, 0},
        {"ready: the next focus of the cycle", [](FocusControllerTest& t) { t.runToReady(); }, FocusPhase::focus, 1},
        {"a break runs: nothing", [](FocusControllerTest& t) { t.runFocusToBreak(); }, FocusPhase::shortBreak, 1},
        {"focus sessions off: nothing",
         [](FocusControllerTest& t) { t.setPreferences([](AppPreferences& p) { p.focus.enabled = false; }); },
         FocusPhase::idle, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        timers.made.clear();
        build();
        c.arrange(*this);
        focus->start();
        EXPECT_EQ(focus->phase(), c.expected);
        // A finished focus is counted when its break begins and stays counted in ready and in the
        // next focus, hence the 1 in both middle rows.
        EXPECT_EQ(focus->timer().completedInCycle(), c.completedInCycle);
        if (c.expected == FocusPhase::focus) {
            EXPECT_DOUBLE_EQ(focus->remaining(), 25 * 60);
            EXPECT_FALSE(focus->isPaused());
        }
    }
}

TEST_F(FocusControllerTest, TheTickRunsInFocusAndBreaksOnlyAndRidesOtherWakeUps) {
    build();
    struct Step {
        const char* rule;
        std::function<void(FocusControllerTest&)> act;
        bool ticks;
    };
    // One controller runs through the rows in order, each starting in the state the one before
    // left. No time passes up to the resume, so 25 minutes bring the break and 5 more the ready
    // state.
    const Step steps[] = {
        {"idle", [](FocusControllerTest&) {}, false},
        {"focus", [](FocusControllerTest& t) { t.focus->start(); }, true},
        {"a paused focus", [](FocusControllerTest& t) { t.focus->pauseOrResume(); }, true},
        {"resumed", [](FocusControllerTest& t) { t.focus->pauseOrResume(); }, true},
        {"the short break", [](FocusControllerTest& t) { t.tickAfter(25 * 60); }, true},
        {"ready after the break", [](FocusControllerTest& t) { t.tickAfter(5 * 60); }, false},
        {"focus again", [](FocusControllerTest& t) { t.focus->start(); }, true},
        {"stopped", [](FocusControllerTest& t) { t.focus->stop(); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.rule);
        s.act(*this);
        EXPECT_EQ(focus->hasTickTimer(), s.ticks);
        // Compares the controller's own answer with the timers that exist, so a tick left behind
        // after a stop would show.
        EXPECT_EQ(tickTimer() != nullptr, s.ticks);
        if (FakeTimer* t = tickTimer()) {
            EXPECT_DOUBLE_EQ(t->interval, 1.0);
            // The tolerance allows the tick to come a little late, together with other timers,
            // instead of waking the machine for itself.
            EXPECT_DOUBLE_EQ(t->tolerance, 0.1);
        }
    }
}

TEST_F(FocusControllerTest, PauseAndResumeMoveTheNapTheCallbacksAndTheChime) {
    build();
    int started = 0, ended = 0;
    focus->onFocusStarted = [&] { ++started; };
    focus->onFocusEnded = [&] { ++ended; };
    focus->start();
    // A user pause wakes the cat only if it naps, so the nap is set before the pause.
    cat.napping = true;
    tickAfter(60);

    focus->pauseOrResume();
    EXPECT_TRUE(focus->isPaused());
    EXPECT_FALSE(focus->isAwayPaused());
    EXPECT_DOUBLE_EQ(focus->remaining(), 24 * 60);
    EXPECT_EQ(cat.napsEnded, 1) << "a user pause wakes the napping cat";
    EXPECT_EQ(ended, 1) << "Do Not Disturb goes off during a user pause";

    tickAfter(600);
    EXPECT_DOUBLE_EQ(focus->remaining(), 24 * 60) << "paused time does not count";
    // Drops the sounds made so far, so that the list compared below holds the resume's chime
    // alone.
    sounds.clear();
    focus->pauseOrResume();
    EXPECT_FALSE(focus->isPaused());
    EXPECT_EQ(cat.napsBegun, 2) << "the start, then the resume";
    EXPECT_EQ(started, 2) << "the start, then the resume";
    EXPECT_EQ(sounds, std::vector<SoundChoice>{store().preferences().soundChoices.focusChime});

    // The second user pause with a napping cat brings napsEnded to 2. The last pause of the test
    // finds the cat awake and leaves the count there.
    focus->pauseOrResume();
    // Sounds go off during the pause, so the resume that follows is the first moment at which a
    // chime would be due.
    setPreferences([](AppPreferences& p) { p.soundEnabled = false; });
    sounds.clear();
    focus->pauseOrResume();
    EXPECT_TRUE(sounds.empty()) << "no chime with sounds off";

    cat.napping = false;
    focus->pauseOrResume();
    EXPECT_EQ(cat.napsEnded, 2) << "only a napping cat is woken";
}

TEST_F(FocusControllerTest, AFocusStartingCallsItsStartAndEveryEndCallsItsEnd) {
    build();
    int started = 0, ended = 0;
    focus->onFocusStarted = [&] { ++started; };
    focus->onFocusEnded = [&] { ++ended; };
    focus->start();
    EXPECT_EQ(started, 1) << "a focus that starts";
    EXPECT_EQ(ended, 0);
    tickAfter(25 * 60);
    ASSERT_EQ(focus->phase(), FocusPhase::shortBreak);
    EXPECT_EQ(ended, 1) << "the break begins";
    // Skipping reports no second end, because the end of the focus was already reported when its
    // break began. The count therefore reaches 2 only with the stop below.
    focus->skipBreak();
    EXPECT_EQ(started, 1) << "ready is no focus";
    focus->start();
    EXPECT_EQ(started, 2);
    focus->performStop();
    EXPECT_EQ(ended, 2) << "a stop";
    // An end reported from idle would have no start to match it, and whatever the callbacks switch
    // on and off would get out of step.
    focus->performStop();
    EXPECT_EQ(ended, 2) << "nothing ran";
}

TEST_F(FocusControllerTest, PausingAsTheTimeRunsOutGivesTheBreak) {
    build();
    int ended = 0;
    focus->onFocusEnded = [&] { ++ended; };
    focus->start();
    wall.advance(25 * 60 + 3);  // no tick came in time
    // The elapsed time has to be settled before the pause is considered. Pausing first would keep
    // a finished focus open, with no session stored and no break.
    focus->pauseOrResume();
    EXPECT_EQ(focus->phase(), FocusPhase::shortBreak);
    EXPECT_FALSE(focus->isPaused());
    ASSERT_EQ(history.stored.size(), 1u);
    EXPECT_TRUE(history.stored[0].completed);
    // 1500 s after the start and not 1503: the end comes from the schedule, not from the moment it
    // was noticed.
    EXPECT_EQ(history.stored[0].end, morning() + 25 * 60) << "the focus ends at its scheduled end";
    EXPECT_EQ(ended, 1) << "once, for the break: no user pause took effect";
    focus->pauseOrResume();
    EXPECT_EQ(focus->phase(), FocusPhase::shortBreak) << "a break cannot be paused";
}

TEST_F(FocusControllerTest, StopStoresARunningFocusAsNotCompletedAndNothingElse) {
    struct Case {
        const char* rule;
        std::function<void(FocusControllerTest&)> arrange;
        std::size_t stored;
    };
    const Case cases[] = {
        {"in focus: a session that was not completed", [](FocusControllerTest& t) {
             t.focus->start();
             t.tickAfter(600);
         }, 1},
        {"in a paused focus: the same", [](FocusControllerTest& t) {
             t.focus->start();
             t.tickAfter(600);
             t.focus->pauseOrResume();
             t.tickAfter(600);
         }, 1},
        {"in a break: nothing more", [](FocusControllerTest& t) { t.runFocusToBreak(); }, 1},
        {"in idle: nothing", [](FocusControllerTest&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The history and the clock outlive the controller that build replaces, so both are put
        // back for each row.
        history.stored.clear();
        wall.set(morning());
        build();
        c.arrange(*this);
        // The break row already holds its completed focus. Comparing with this count tells a
        // session stored by the stop from one stored earlier.
        const std::size_t before = history.stored.size();
        // Read before the stop, after which the phase is idle in every row.
        const bool wasIdle = focus->phase() == FocusPhase::idle;
        focus->setConfirmingStop(true);
        focus->stop();
        EXPECT_EQ(focus->phase(), FocusPhase::idle);
        EXPECT_EQ(focus->confirmingStop(), wasIdle) << "a stop clears the confirmation; in idle nothing happens";
        EXPECT_FALSE(focus->hasTickTimer());
        EXPECT_EQ(history.stored.size(), c.stored);
        if (history.stored.size() > before) {
            EXPECT_FALSE(history.stored.back().completed);
            // The paused row spans 1200 s on the clock, but the 600 s of pause are not stored as
            // focused time.
            EXPECT_DOUBLE_EQ(history.stored.back().focusedSeconds, 600);
        }
    }
}

TEST_F(FocusControllerTest, TurningFocusOffStopsARunningBreakOrFocus) {
    build();
    runFocusToBreak();
    // The controller observes the preferences, so the change alone ends the break; no stop is
    // called. It ends in idle and not in ready, since no next focus may start.
    setPreferences([](AppPreferences& p) { p.focus.enabled = false; });
    EXPECT_EQ(focus->phase(), FocusPhase::idle);
    EXPECT_FALSE(focus->hasTickTimer());
    EXPECT_FALSE(focus->configuration().enabled);
}

TEST_F(FocusControllerTest, SkippingABreakWaitsInReady) {
    build();
    focus->skipBreak();
    EXPECT_EQ(focus->phase(), FocusPhase::idle) << "outside a break nothing happens";
    runFocusToBreak();
    // One minute of the break is used up. Skipping discards the other four, and the remaining time
    // drops to 0 at once.
    tickAfter(60);
    focus->skipBreak();
    EXPECT_EQ(focus->phase(), FocusPhase::ready);
    EXPECT_DOUBLE_EQ(focus->remaining(), 0);
}

// Every change signal of the controller, by name.
std::map<std::string, std::unique_ptr<QSignalSpy>> spyOnEverySignal(FocusController& focus) {
    std::map<std::string, std::unique_ptr<QSignalSpy>> spies;
    const QMetaObject* meta = focus.metaObject();
    // Starts at the class's own methods, which leaves out inherited signals such as destroyed from
    // QObject.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal) continue;
        // Keyed by name alone, so overloaded signals would share one entry. A spy is a QObject and
        // cannot be copied, hence the pointer.
        spies[method.name().toStdString()] = std::make_unique<QSignalSpy>(&focus, method);
    }
    return spies;
}

TEST_F(FocusControllerTest, PublishNotifiesOnlyTheValuesThatMoved) {
    build();
    focus->start();
    // Moves ten seconds into the focus, so that the changes made by the start are over before the
    // spies are attached.
    tickAfter(10);
    struct Case {
        const char* rule;
        std::function<void(FocusControllerTest&)> act;
        std::set<std::string> notified;
    };
    // The rows follow each other on one controller: the third is a tick of a paused focus because
    // the second paused it.
    const Case cases[] = {
        {"a tick of a running focus: the time, the progress and the cycle's fill",
         [](FocusControllerTest& t) { t.tickAfter(1); }, {"remainingChanged", "progressChanged", "cycleChanged"}},
        {"a user pause: the pause flag", [](FocusControllerTest& t) { t.focus->pauseOrResume(); }, {"isPausedChanged"}},
        {"a tick of a paused focus: nothing", [](FocusControllerTest& t) { t.tickAfter(1); }, {}},
        {"the day refreshed without news: nothing", [](FocusControllerTest& t) { t.focus->refreshToday(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto spies = spyOnEverySignal(*focus);
        // This number has to follow the controller: adding or removing a signal fails here until
        // it is changed. It also stops the test if the scan finds no signals, when the rows that
        // expect none would pass for nothing.
        ASSERT_EQ(spies.size(), 19u);
        c.act(*this);
        std::set<std::string> notified;
        for (const auto& [name, spy] : spies) {
            // The set compared below cannot tell one emission from two, so a repeated notification
            // is caught here.
            EXPECT_LE(spy->size(), 1) << name;
            if (spy->size() > 0) notified.insert(name);
        }
        EXPECT_EQ(notified, c.notified);
    }
}

TEST_F(FocusControllerTest, QuittingStoresTheRunningFocusAndStopsListening) {
    build();
    focus->start();
    tickAfter(300);
    // Quitting treats the focus as a stop does: 300 s in, it is stored as not completed and the
    // tick goes away.
    focus->appWillQuit();
    EXPECT_TRUE(focus->isQuitting());
    EXPECT_EQ(focus->phase(), FocusPhase::idle);
    ASSERT_EQ(history.stored.size(), 1u);
    EXPECT_FALSE(history.stored[0].completed);
    EXPECT_FALSE(focus->hasTickTimer());
    session.locked = true;
    Q_EMIT session.screenLockClaimed(true);
    // The stored setting becomes 50 while the controller keeps 25, the value it last took over.
    setPreferences([](AppPreferences& p) { p.focus.focusMinutes = 50; });
    EXPECT_EQ(focus->configuration().focusMinutes, 25) << "the settings are no longer observed";
}

}  // namespace
