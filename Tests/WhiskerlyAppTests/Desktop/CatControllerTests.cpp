/*
 * Drives the real controller and behaviour engine through cues, naps, hiding, glances and
 * sidesteps, and judges them by state, recorded panel calls, timer counts and log lines. Time
 * moves when a test advances the timeline, so a check shortly before and one shortly after a
 * moment pin it down. Random draws are pushed before the step that uses them. showCat() starts the
 * controller and clears the calls made on the way, so later counts begin at zero. Tests with a
 * table of cases build a fresh harness for each case, so no state carries over.
 */
#include "Desktop/CatController.h"

#include "CatPacks/LogCapture.h"
#include "Desktop/CatControllerHarness.h"
#include "../QtPrinters.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

const CatInterrupt standCue = CatInterrupts::ReminderCue{ReminderKind::stand};
const CatInterrupt waterCue = CatInterrupts::ReminderCue{ReminderKind::water};

// With the harness as a base, test bodies reach the timeline, panel and controller directly. gtest
// makes a new fixture for each test, so clock and counter start afresh.
struct CatControllerTest : ::testing::Test, CatControllerHarness {
    int started = 0;
    // Counts the calls instead of setting a flag, so a cue that starts twice shows up as 2.
    std::function<void()> countStart() {
        return [this] { ++started; };
    }
    // A napping cat refuses every cue; it sits 2 s and then sleeps without end.
    void napForFocus() {
        controller->beginNap(NapReason::focus);
        // A failed ASSERT in a helper leaves only the helper: the failure is recorded, but the
        // calling test goes on.
        ASSERT_TRUE(controller->isNapping());
    }
};

// --- the cue queue ---

TEST_F(CatControllerTest, CueQueuedWhileHiddenStartsAtOnceAndLeavesNothing) {
    showCat();
    controller->setSafeModeHidden(true);
    // With the cat hidden there is no pose to wait for, so the callback runs inside this call. The
    // checks below then find no timer and no play call left behind.
    controller->queueCue(standCue, countStart());
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(controller->hasPendingCue());
    EXPECT_EQ(timeline.activeCount(), 0);
    EXPECT_EQ(panel.countStarting(QStringLiteral("play(")), 0);
}

TEST_F(CatControllerTest, PendingCueIsReleasedWhenTheCatIsHidden) {
    showCat();
    // The nap makes the cat refuse the cue, which is what keeps it pending instead of starting at
    // once.
    napForFocus();
    controller->queueCue(standCue, countStart());
    ASSERT_TRUE(controller->hasPendingCue());
    // The timeline does not move here, so the start can only come from the hiding itself and not
    // from the cue's eight-second limit.
    controller->setFullscreenSuppressed(true);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(controller->hasPendingCue());
}

TEST_F(CatControllerTest, ReplacedCueNeverStartsAndTheNewOneStartsOnce) {
    showCat();
    napForFocus();
    int firstStarted = 0;
    controller->queueCue(standCue, [&] { ++firstStarted; });
    timeline.advanceTo(1);
    controller->queueCue(waterCue, countStart());
    // The second cue was queued at 1 s and is due at 9 s. Going on to 20 s passes that and the
    // first cue's 8 s, so a replaced cue that still ran would be counted.
    timeline.advanceTo(20);
    EXPECT_EQ(firstStarted, 0);
    EXPECT_EQ(started, 1);
    controller->queueCue(standCue, [&] { ++firstStarted; });
    controller->dropPendingCue();
    // Queued at 20 s, the dropped cue would have been due at 28 s, well before 40 s.
    timeline.advanceTo(40);
    EXPECT_EQ(firstStarted, 0) << "a dropped cue never calls back";
}

TEST_F(CatControllerTest, RefusedCueStartsAtTheFirstTickAfterEightSecondsWithoutAPose) {
    showCat();
    napForFocus();
    // The nap sits for 2 s, so at 3 s the cat is asleep. Clearing the calls then leaves the nap's
    // own poses out of the play count at the end.
    timeline.advanceTo(3);
    ASSERT_EQ(controller->state(), CatState::sleep);
    panel.calls.clear();
    controller->queueCue(standCue, countStart());
    // Queued at 3 s, the cue is due at 11 s. Ticks come 0.2 s apart, so 11.25 s leaves room for
    // the first one at or after that moment.
    timeline.advanceTo(10.9);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(controller->hasPendingCue());
    timeline.advanceTo(11.25);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(controller->hasPendingCue());
    EXPECT_EQ(panel.countStarting(QStringLiteral("play(")), 0);
}

TEST_F(CatControllerTest, CueAfterALeadInStartsWhenTheLeadInEnds) {
    showCat();
    timeline.advanceTo(1);
    CatState stateAtStart = CatState::hidden;
    // The callback reads the state itself, which shows that the drinking pose has already begun
    // when the cue reports its start.
    controller->queueCue(waterCue, [&] {
        ++started;
        stateAtStart = controller->state();
    });
    EXPECT_EQ(controller->state(), CatState::groom) << "an idle cat grooms before it drinks";
    // The lead-in begins at 1 s and ends at about 3 s. These two checks stand on either side of
    // its end.
    timeline.advanceTo(2.9);
    EXPECT_EQ(started, 0);
    timeline.advanceTo(3.25);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(stateAtStart, CatState::drink);
}

TEST_F(CatControllerTest, LockedScreenTicksOnlyForAPendingCue) {
    showCat();
    controller->setScreenLocked(true);
    // One 0.2 s period has passed by now, so a tick that went on would show as an active timer or
    // as a health check.
    timeline.advanceTo(0.3);
    EXPECT_EQ(timeline.activeCount(), 0) << "no cue: the tick stops";
    EXPECT_TRUE(panel.renderHealthChecks.empty());

    controller->setScreenLocked(false);
    EXPECT_EQ(timeline.activeCount(), 1) << "unlocking starts it again";
    timeline.advanceTo(1);
    controller->queueCue(waterCue, countStart());
    ASSERT_EQ(controller->state(), CatState::groom);
    controller->setScreenLocked(true);
    // Noted before the wait, because the tick that runs on for the cue must not check the drawing
    // while the screen is locked.
    const auto checksBefore = panel.renderHealthChecks.size();
    // The lead-in cannot end while the engine is not ticked, so the cue waits for its deadline.
    timeline.advanceTo(8.9);
    EXPECT_EQ(timeline.activeCount(), 1);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(controller->state(), CatState::groom);
    // Queued at 1 s, the cue is due at 9 s. The engine stands still under the lock, so only that
    // limit can start it.
    timeline.advanceTo(9.25);
    EXPECT_EQ(started, 1);
    // Another 0.25 s is longer than a tick period, so a tick has come round since the cue left and
    // found nothing to wait for.
    timeline.advanceTo(9.5);
    EXPECT_EQ(timeline.activeCount(), 0) << "the cue is gone: the tick stops";
    EXPECT_EQ(panel.renderHealthChecks.size(), checksBefore);
}

TEST_F(CatControllerTest, ACueWaitsOnTheSteadyClockThatTheDrawingCheckReadsToo) {
    showCat();
    napForFocus();
    timeline.advanceTo(3);
    controller->queueCue(standCue, countStart());
    timeline.advanceTo(10.9);
    EXPECT_EQ(started, 0) << "not hurried";
    timeline.advanceTo(11.25);
    EXPECT_EQ(started, 1);
    // This has to be an ASSERT, because back() on an empty container is undefined. The last check
    // may lie one 0.2 s tick in the past, hence the tolerance of 0.25.
    ASSERT_FALSE(panel.renderHealthChecks.empty());
    // The panel's scene stamps its frames on this clock: a check on another would see stalls.
    EXPECT_NEAR(timeline.clock.now() - panel.renderHealthChecks.back(), 0, 0.25);
}

TEST_F(CatControllerTest, CueQueuedWhileTheTickStoppedStartsItAgain) {
    showCat();
    napForFocus();
    controller->setDisplaysAsleep(true);
    timeline.advanceTo(0.3);
    ASSERT_EQ(timeline.activeCount(), 0);
    // With no timer running nothing would ever notice the cue's limit, so queueing has to start
    // the tick again.
    controller->queueCue(standCue, countStart());
    EXPECT_EQ(timeline.activeCount(), 1);
    // Queued at 0.3 s, the cue is due at 8.3 s.
    timeline.advanceTo(8.45);
    EXPECT_EQ(started, 1);
}

// --- ticking and freezing ---

TEST_F(CatControllerTest, ShownCatTicksFiveTimesASecondAndAHiddenOneNever) {
    showCat();
    // Ticks at 0.2, 0.4, 0.6, 0.8 and 1.0 s make five. The extra 0.01 s takes in the last one
    // despite rounding.
    timeline.advanceTo(1.01);
    EXPECT_EQ(panel.renderHealthChecks.size(), 5u);
    controller->interrupt(CatInterrupts::Hide{});
    EXPECT_TRUE(controller->isHidden());
    EXPECT_EQ(timeline.activeCount(), 0);
    // Four more seconds would add about twenty checks if the hidden cat still ticked.
    timeline.advanceTo(5);
    EXPECT_EQ(panel.renderHealthChecks.size(), 5u);
}

TEST_F(CatControllerTest, OnlyAnAwayNapFreezesAfterTenSecondsOfDrawnSleep) {
    struct Case {
        const char* rule;
        NapReason reason;
        double clipLoadsUntil;  // seconds on the timeline; the nap's sleep begins at 2 s
        // Empty for a nap that must not freeze at all.
        std::optional<double> freezesAt;
    };
    const Case cases[] = {
        {"an away nap freezes 10 s into its sleep", NapReason::away, 0, 12},
        {"time while a clip still loads does not count", NapReason::away, 4.9, 15},
        {"a focus nap never freezes", NapReason::focus, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CatControllerHarness h;
        // Made anew for each case, so the list compared at the end holds this case's line alone.
        LogCapture capture;
        h.showCat();
        h.controller->beginNap(c.reason);
        h.panel.pendingClip = c.clipLoadsUntil > 0;
        // In the loading case the clip is ready at 4.9 s and the tick at 5.0 s is the first to
        // find it so. Ten seconds from there give 15 s instead of 12 s.
        h.timeline.advanceTo(c.clipLoadsUntil);
        h.panel.pendingClip = false;
        if (!c.freezesAt) {
            // A minute is far beyond the 12 s at which an away nap would have frozen.
            h.timeline.advanceTo(60);
            EXPECT_FALSE(h.controller->isFrozen());
            continue;
        }
        // The margin of 0.15 s on each side is smaller than a 0.2 s tick, so freezing even one
        // tick early or late fails.
        h.timeline.advanceTo(*c.freezesAt - 0.15);
        EXPECT_FALSE(h.controller->isFrozen());
        h.timeline.advanceTo(*c.freezesAt + 0.15);
        EXPECT_TRUE(h.controller->isFrozen());
        EXPECT_EQ(h.panel.calls.back(), QStringLiteral("setRendering(hidden 0, locked 0, frozen 1)"));
        EXPECT_EQ(capture.linesIn(QStringLiteral("Whiskerly.render")), QStringList{QStringLiteral("Cat frozen")});
    }
}

TEST_F(CatControllerTest, FrozenCatTicksEachSecondAndWakesForACue) {
    LogCapture capture;
    showCat();
    controller->setAwayNap(true);
    // The nap sits until 2 s and freezes after ten seconds of sleep, at 12 s.
    timeline.advanceTo(12.1);
    ASSERT_TRUE(controller->isFrozen());
    const auto checks = panel.renderHealthChecks.size();
    timeline.advanceTo(12.5);
    // Queueing alone does not unfreeze the cat. The cue waits for the next slow tick, which falls
    // at 13 s.
    controller->queueCue(standCue, countStart());
    EXPECT_TRUE(controller->hasPendingCue());
    timeline.advanceTo(12.9);
    EXPECT_TRUE(controller->isFrozen()) << "the frozen tick comes once a second";
    EXPECT_EQ(panel.renderHealthChecks.size(), checks);
    // The tick at 13 s has run: it unfreezes the cat and makes exactly one more health check.
    timeline.advanceTo(13.1);
    EXPECT_FALSE(controller->isFrozen());
    EXPECT_EQ(panel.renderHealthChecks.size(), checks + 1) << "the cue is offered in the same tick";
    EXPECT_TRUE(capture.linesIn(QStringLiteral("Whiskerly.render")).contains(QStringLiteral("Cat unfrozen")));
    // The countdown starts again from zero.
    timeline.advanceTo(22.9);
    EXPECT_FALSE(controller->isFrozen());
    // Unfrozen at 13 s, the cat needs ten more seconds of drawn sleep, so it freezes again at 23
    // s.
    timeline.advanceTo(23.1);
    EXPECT_TRUE(controller->isFrozen());
    // The cue was queued at 12.5 s, so its eight seconds were over at 20.5 s, before the second
    // freeze.
    EXPECT_EQ(started, 1);
}

TEST_F(CatControllerTest, HidingAFrozenCatUnfreezesIt) {
    showCat();
    controller->setAwayNap(true);
    timeline.advanceTo(12.1);
    ASSERT_TRUE(controller->isFrozen());
    controller->setSafeModeHidden(true);
    // Checked without moving the timeline, so the hiding itself has to unfreeze the cat and stop
    // the slow tick.
    EXPECT_FALSE(controller->isFrozen());
    EXPECT_EQ(timeline.activeCount(), 0);
    controller->setSafeModeHidden(false);
    // Shown again at 12.1 s, the cat must count a full ten seconds anew. Freezing by 21.9 s would
    // mean that the earlier sleep was still counted; 22.5 s leaves room for the ticks around 22.1
    // s.
    timeline.advanceTo(21.9);
    EXPECT_FALSE(controller->isFrozen());
    timeline.advanceTo(22.5);
    EXPECT_TRUE(controller->isFrozen());
}

// --- naps ---

TEST_F(CatControllerTest, AwayNapTwiceBeginsOneNapAndTheLastReasonEndsIt) {
    showCat();
    controller->setAwayNap(true);
    // Asking twice for the same reason must not restart the nap, which would play the sitting pose
    // a second time.
    controller->setAwayNap(true);
    EXPECT_EQ(panel.count(QStringLiteral("play(sit)")), 1);
    // A second reason joins the running nap without a new pose. Each reason is then taken back on
    // its own, and the cat wakes when none is left.
    controller->beginNap(NapReason::focus);
    EXPECT_EQ(panel.count(QStringLiteral("play(sit)")), 1);
    timeline.advanceTo(3);
    ASSERT_EQ(controller->state(), CatState::sleep);
    controller->endNap(NapReason::focus);
    EXPECT_TRUE(controller->isNapping()) << "the away reason remains";
    EXPECT_EQ(controller->state(), CatState::sleep);
    controller->setAwayNap(false);
    EXPECT_FALSE(controller->isNapping());
    EXPECT_EQ(controller->state(), CatState::wake);
}

TEST_F(CatControllerTest, EndingANapThatWasNotAskedForLeavesASleepingCatAsleep) {
    showCat();
    sleepOnItsOwn();
    // Neither reason was ever given, so taking it back must not wake a cat that fell asleep by
    // itself. sleepOnItsOwn() cleared the calls, so any reaction at all would show in the list.
    controller->endNap(NapReason::focus);
    controller->setAwayNap(false);
    EXPECT_EQ(controller->state(), CatState::sleep);
    EXPECT_TRUE(panel.calls.isEmpty());
}

// --- waking to talk and glances ---

TEST_F(CatControllerTest, WakeToTalkWakesOnlyAShownSleepingCatThatIsNotNapping) {
    struct Case {
        const char* rule;
        std::function<void(CatControllerHarness&)> setUp;
        // When false, the callback must run inside the wakeToTalk() call and the state must stay
        // as it was.
        bool wakes;
    };
    const Case cases[] = {
        {"asleep on its own: woken, then 1.1 s later", [](CatControllerHarness& h) { h.sleepOnItsOwn(); }, true},
        {"asleep in a nap: left asleep", [](CatControllerHarness& h) {
             h.controller->beginNap(NapReason::focus);
             h.timeline.advanceTo(3);
         }, false},
        {"hidden while asleep", [](CatControllerHarness& h) {
             h.sleepOnItsOwn();
             h.controller->setSafeModeHidden(true);
         }, false},
        {"awake", [](CatControllerHarness&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CatControllerHarness h;
        h.showCat();
        c.setUp(h);
        const CatState before = h.controller->state();
        const double calledAt = h.timeline.elapsed();
        std::optional<double> ranAt;
        h.controller->wakeToTalk([&] { ranAt = h.timeline.elapsed(); });
        if (!c.wakes) {
            ASSERT_TRUE(ranAt);
            // Exact equality holds because the clock has not moved between the two readings.
            EXPECT_EQ(*ranAt, calledAt);
            EXPECT_EQ(h.controller->state(), before);
            continue;
        }
        EXPECT_EQ(h.controller->state(), CatState::wake);
        h.random.push({0.9});  // the talking pose after the wake: idle
        // The checks at 1.05 s and 1.15 s stand on either side of the 1.1 s delay, counted from
        // the call and not from the end of the waking pose.
        h.timeline.advanceTo(calledAt + 1.05);
        EXPECT_FALSE(ranAt);
        h.timeline.advanceTo(calledAt + 1.15);
        ASSERT_TRUE(ranAt);
        EXPECT_NEAR(*ranAt, calledAt + 1.1, 1e-6);
    }
}

TEST_F(CatControllerTest, WakeToTalkDropsTheBubbleWhenTheCatIsGoneFromViewByThen) {
    struct Case {
        const char* rule;
        // Runs 0.5 s after the call, while the cat is waking and the 1.1 s delay is still open.
        std::function<void(CatControllerHarness&)> meanwhile;
    };
    const Case cases[] = {
        {"hidden by the user", [](CatControllerHarness& h) { h.controller->interrupt(CatInterrupts::Hide{}); }},
        {"hidden for a full-screen window", [](CatControllerHarness& h) { h.controller->setFullscreenSuppressed(true); }},
        {"the screen locked", [](CatControllerHarness& h) { h.controller->setScreenLocked(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CatControllerHarness h;
        h.showCat();
        h.sleepOnItsOwn();
        const double calledAt = h.timeline.elapsed();
        int ran = 0;
        h.controller->wakeToTalk([&] { ++ran; });
        ASSERT_EQ(h.controller->state(), CatState::wake);
        h.random.push({0.9});
        h.timeline.advanceTo(calledAt + 0.5);
        c.meanwhile(h);
        // Three seconds after the call the delay is long over, so a callback that was merely late
        // would have run by now.
        h.timeline.advanceTo(calledAt + 3);
        EXPECT_EQ(ran, 0) << "no bubble where the cat was";
    }
}

TEST_F(CatControllerTest, WakeToTalkContinuationIsDroppedWithTheController) {
    showCat();
    sleepOnItsOwn();
    bool ran = false;
    controller->wakeToTalk([&] { ran = true; });
    // Only the controller goes; the timeline, engine and panel live on. A timer that still held
    // the callback would fire 1.1 s after the call, at about 26.4 s, and so before 40 s.
    controller.reset();
    timeline.advanceTo(40);
    EXPECT_FALSE(ran);
}

TEST_F(CatControllerTest, GlanceHoldsAnIdleCatForItsLengthAndAHalf) {
    showCat();
    panel.glance = 2.0;
    // One second before the standing pose would end, so the glance has to lengthen the pose to be
    // seen in full.
    timeline.advanceTo(19);
    controller->lookAtYou(0);
    EXPECT_EQ(panel.count(QStringLiteral("lookAtViewer")), 1);
    // The glance lasts 2 s and the hold adds half a second, so the pose now ends at 21.5 s.
    EXPECT_EQ(engine.stateEndsAt(), timeline.clock.now() + 2.5);
    // Without the hold the standing pose would end at 20 s and draw its successor.
    timeline.advanceTo(21.3);
    EXPECT_EQ(controller->state(), CatState::idle);
    // A count still at 1 shows that no successor pose has been drawn.
    EXPECT_EQ(random.draws(), 1);
}

TEST_F(CatControllerTest, GlanceOnAWakingCatWaitsUntilItIsAwake) {
    showCat();
    sleepOnItsOwn();
    controller->wakeToTalk({});
    // Much longer than the wait below, so that the hold is easy to tell from the pose's own end.
    panel.glance = 30;
    random.push({0.9});
    const double start = timeline.elapsed();
    // The panel is not asked while the cat wakes. The request is kept and tried again until the
    // cat can look.
    controller->lookAtYou(0);
    EXPECT_EQ(panel.count(QStringLiteral("lookAtViewer")), 0);
    timeline.advanceTo(start + 1.6);
    ASSERT_EQ(controller->state(), CatState::idle);
    EXPECT_EQ(panel.count(QStringLiteral("lookAtViewer")), 1);
    // The hold is 30.5 s from the moment of the look. That moment was at most 1.6 s ago, so at
    // least 28.9 s must remain.
    EXPECT_GT(engine.stateEndsAt(), timeline.clock.now() + 28) << "the talking pose is held for the glance";
}

TEST_F(CatControllerTest, GlanceOnACatThatStaysWakingGivesUpAfterTheSeventhAttempt) {
    showCat();
    sleepOnItsOwn();
    controller->wakeToTalk({});
    controller->setDisplaysAsleep(true);  // the engine is not ticked, so the wake goes on
    // Long enough for both the tick and the 1.1 s timer of wakeToTalk() to run out. From a count
    // of zero, a timer seen later can only belong to the glance.
    timeline.advanceBy(1.2);
    ASSERT_EQ(timeline.activeCount(), 0);
    const double start = timeline.elapsed();
    panel.glance = 2;
    controller->lookAtYou(0);
    // The attempts go on past 1.9 s and have stopped by 2.1 s, without the panel ever being asked
    // to look.
    timeline.advanceTo(start + 1.9);
    EXPECT_EQ(timeline.activeCount(), 1) << "still asking";
    timeline.advanceTo(start + 2.1);
    EXPECT_EQ(timeline.activeCount(), 0) << "given up";
    EXPECT_EQ(panel.count(QStringLiteral("lookAtViewer")), 0);
}

TEST_F(CatControllerTest, GlanceIsSkippedWhenTheCatCannotLook) {
    struct Case {
        const char* rule;
        std::function<void(CatControllerHarness&)> setUp;
    };
    const Case cases[] = {
        {"asleep", [](CatControllerHarness& h) { h.sleepOnItsOwn(); }},
        {"napping", [](CatControllerHarness& h) { h.controller->beginNap(NapReason::focus); }},
        {"locked", [](CatControllerHarness& h) { h.controller->setScreenLocked(true); }},
        {"hidden", [](CatControllerHarness& h) { h.controller->setFullscreenSuppressed(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CatControllerHarness h;
        h.showCat();
        c.setUp(h);
        h.panel.glance = 2;
        // Compared with the count after the call: unlike a waking cat, a cat in these states gets
        // no further attempts, so no timer may be added.
        const int timers = h.timeline.activeCount();
        h.controller->lookAtYou(0);
        EXPECT_EQ(h.panel.count(QStringLiteral("lookAtViewer")), 0);
        EXPECT_EQ(h.timeline.activeCount(), timers);
    }
}

// --- visibility ---

TEST_F(CatControllerTest, LaunchHoldKeepsThePanelOutAndShowsItOnceReleased) {
    int firstVisible = 0;
    controller->onFirstVisible = [&] { ++firstVisible; };
    // Set before start(), so the panel is held back from the very first visibility sync.
    controller->setLaunchHeld(true);
    controller->start();
    controller->syncPanelVisibility();
    EXPECT_EQ(panel.calls.back(), QStringLiteral("setRendering(hidden 1, locked 0, frozen 0)"));
    EXPECT_EQ(panel.count(QStringLiteral("show")), 0);
    EXPECT_EQ(timeline.activeCount(), 0);

    controller->setScreenLocked(true);
    EXPECT_EQ(panel.calls.back(), QStringLiteral("setRendering(hidden 0, locked 1, frozen 0)"))
        << "the drawing step knows nothing of the hold";
    controller->setScreenLocked(false);
    EXPECT_EQ(timeline.activeCount(), 0) << "a held cat does not tick";

    // Releasing the hold shows the panel, reports the first appearance and starts the tick, all
    // within this call.
    controller->setLaunchHeld(false);
    EXPECT_EQ(panel.count(QStringLiteral("show")), 1);
    EXPECT_EQ(firstVisible, 1);
    EXPECT_EQ(timeline.activeCount(), 1);
    // A later hold takes the panel out again and its release brings it back, but the first
    // appearance is reported only once.
    controller->setLaunchHeld(true);
    EXPECT_EQ(panel.calls.back(), QStringLiteral("orderOut"));
    controller->setLaunchHeld(false);
    EXPECT_EQ(panel.count(QStringLiteral("show")), 2);
    EXPECT_EQ(firstVisible, 1);
}

TEST_F(CatControllerTest, VisibilityIsToldAtOnceNotAfterTheAnimation) {
    struct Case {
        const char* rule;
        bool userReduceMotion;
        const char* exit;
        const char* entrance;
    };
    const Case cases[] = {
        {"animated", false, "disappear", "appear"},
        {"Reduce Motion fades", true, "fade(out)", "fade(in)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CatControllerHarness h;
        h.showCat();
        // Keeps the closing step of each animation waiting until runHeldApplies(), which lets the
        // test look at the time in between.
        h.panel.holdsAnimations = true;
        h.panel.userReduce = c.userReduceMotion;
        std::vector<bool> told;
        h.controller->onVisibilityChanged = [&](bool visible) {
            told.push_back(visible);
            // Checked inside the callback: one closing step is still waiting at the moment the
            // change is told.
            EXPECT_EQ(h.panel.heldApplies.size(), 1u) << "told before the animation's end";
        };
        h.controller->interrupt(CatInterrupts::Hide{});
        EXPECT_EQ(told, std::vector<bool>{false});
        EXPECT_EQ(h.panel.calls.back(), QString::fromUtf8(c.exit));
        EXPECT_TRUE(h.panel.hasMadeEntrance());
        EXPECT_TRUE(h.controller->isPanelShown()) << "ordered out only when the exit applies";
        // The hidden pose, the ordering out of the panel and the end of the tick belong to this
        // closing step.
        h.panel.runHeldApplies();
        EXPECT_TRUE(h.panel.calls.contains(QStringLiteral("play(hidden)")));
        EXPECT_EQ(h.panel.calls.back(), QStringLiteral("orderOut"));
        EXPECT_EQ(h.timeline.activeCount(), 0);

        h.random.push({0});  // the standing pose after showing
        h.controller->interrupt(CatInterrupts::Show{});
        EXPECT_EQ(told, (std::vector<bool>{false, true}));
        EXPECT_EQ(h.panel.calls.back(), QString::fromUtf8(c.entrance));
        // The entrance works the same way round: listeners already know, while the panel's show
        // call comes with the closing step.
        h.panel.runHeldApplies();
        EXPECT_EQ(h.panel.calls.back(), QStringLiteral("show"));
        EXPECT_EQ(h.timeline.activeCount(), 1);
    }
}

TEST_F(CatControllerTest, UserHidingWhileFullScreenHidesIsOnlyRecorded) {
    showCat();
    std::vector<bool> told;
    controller->onVisibilityChanged = [&](bool visible) { told.push_back(visible); };
    controller->setFullscreenSuppressed(true);
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_EQ(panel.calls.back(), QStringLiteral("orderOut"));
    panel.calls.clear();
    // The panel is already out, so there is no exit to animate and nothing new to tell. The engine
    // still takes the hidden pose and the user's wish is kept.
    controller->interrupt(CatInterrupts::Hide{});
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_TRUE(controller->visibility().userHidden);
    EXPECT_EQ(panel.count(QStringLiteral("disappear")), 0);
    EXPECT_EQ(panel.count(QStringLiteral("play(hidden)")), 1);
    // Two causes hide the cat here, and lifting one of them must not bring it back.
    controller->setFullscreenSuppressed(false);
    EXPECT_EQ(told, std::vector<bool>{false}) << "still hidden by the user";
    EXPECT_EQ(panel.count(QStringLiteral("show")), 0);
}

// --- motion, sadness, moves ---

TEST_F(CatControllerTest, MotionLevelSetsThePanelsFlags) {
    struct Case {
        const char* rule;
        MotionLevel level;
        CatController::Routine routine;
        bool reduce;
        // Set only when the reduction does not come from the calm routine. `reduce` is set in both
        // cases, so the panel can tell a user's wish from energy saving.
        bool userReduce;
    };
    const Case cases[] = {
        {"reduced by the user or the system", MotionLevel::reduced, CatController::Routine::usual, true, true},
        {"calmed by energy saving", MotionLevel::reduced, CatController::Routine::calm, true, false},
        {"full", MotionLevel::full, CatController::Routine::usual, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CatControllerHarness h;
        h.showCat();
        h.controller->setMotionLevel(c.level, c.routine);
        EXPECT_EQ(h.panel.reduceMotion(), c.reduce);
        EXPECT_EQ(h.panel.userReduceMotion(), c.userReduce);
        EXPECT_EQ(h.engine.calmRoutine(), c.routine == CatController::Routine::calm);
        EXPECT_EQ(h.engine.motionLevel(), c.level);
    }
}

TEST_F(CatControllerTest, SadOnlyWhenShown) {
    showCat();
    // The return value tells whether the mood was taken up. A hidden cat refuses it and plays
    // nothing.
    EXPECT_TRUE(controller->beSad(4, CatBehaviorEngine::SadLength::exact));
    EXPECT_EQ(panel.calls.first(), QStringLiteral("play(sad)"));
    controller->setSafeModeHidden(true);
    panel.calls.clear();
    EXPECT_FALSE(controller->beSad(4, CatBehaviorEngine::SadLength::exact));
    EXPECT_EQ(panel.countStarting(QStringLiteral("play(")), 0);
}

TEST_F(CatControllerTest, HopDownWalksOffTheDockOrPlacesTheCatOnTheFloor) {
    showCat();
    const ScreenInfo screen = *panel.screen;
    controller->hopDown(screen);
    // The recorded call carries its arguments, so it is found by a part of its text and not by
    // equality.
    EXPECT_EQ(panel.calls.filter(QStringLiteral("placeOnBottomFloor")).size(), 1) << "no walk planned";
    EXPECT_EQ(controller->state(), CatState::idle);

    panel.calls.clear();
    // With a planned walk the same call sends the cat walking towards the edge, so it must not be
    // placed on the floor as well.
    panel.dockWalkPlan = 2.5;
    controller->hopDown(screen);
    EXPECT_EQ(controller->state(), CatState::walk);
    EXPECT_TRUE(panel.calls.contains(QStringLiteral("walk(2.5)")));
    EXPECT_EQ(panel.calls.filter(QStringLiteral("placeOnBottomFloor")).size(), 0);
}

TEST_F(CatControllerTest, FollowingTheDockStopsAWalkThenRides) {
    showCat();
    // The walk would last 5 s, so after a single 0.2 s tick only the moving Dock can have ended
    // it.
    panel.dockWalkPlan = 5;
    controller->hopDown(*panel.screen);
    ASSERT_EQ(controller->state(), CatState::walk);
    panel.calls.clear();
    panel.rideTarget = DockRideTarget{640, 70, SurfaceKind::dockTop};
    random.push({0, 0});  // the pose after the stopped walk: idle
    timeline.advanceBy(0.2);
    EXPECT_EQ(controller->state(), CatState::idle);
    const auto idle = panel.calls.indexOf(QStringLiteral("play(idle)"));
    const auto ride = panel.calls.indexOf(QStringLiteral("ride(640)"));
    // indexOf() gives -1 for a missing entry, and any ride would then pass as coming later. This
    // check rules that out.
    ASSERT_GE(idle, 0);
    EXPECT_GT(ride, idle);

    // Nothing is left to ride, and the cat idles on the Dock although perching is off. The next
    // tick drops it to the floor.
    panel.rideTarget.reset();
    panel.reduce = true;
    panel.idleOnDockWithPerchingOff = true;
    timeline.advanceBy(0.2);
    EXPECT_EQ(panel.calls.back(), QStringLiteral("dropToFloor(0.4)"));
}

// --- stepping aside ---

TEST_F(CatControllerTest, StepAsideMovesAndTheirWindows) {
    struct Case {
        const char* rule;
        OutOfTheWayMove move;
        CatController::StepStyle style;
        bool userReduceMotion;
        QString panelCall;
        QString logLine;
        // Seconds from the move during which a walking sidestep is refused. The 2 s walk, for
        // example, has a window of 2.5 s.
        double window;
        // True when a hop is allowed inside that window. Among these cases only a walk along the
        // floor can be cut short this way.
        bool hopMayCutIn;
        std::vector<double> draws;  // the poses after the move
    };
    using Style = CatController::StepStyle;
    const Case cases[] = {
        {"Reduce Motion: vanishes and reappears", OutOfTheWayMove::walk(700), Style::walk, true,
         QStringLiteral("hop(700, screenBottom)"), QStringLiteral("Stepped aside: appear-style hop (Reduce Motion)"), 3.0,
         false, {}},
        {"hop along", OutOfTheWayMove::walk(700), Style::hop, false, QStringLiteral("hopAlong(700, 0.6)"),
         QStringLiteral("Stepped aside: hop along the floor"), 1.2, false, {0, 0, 0}},
        {"walk", OutOfTheWayMove::walk(700), Style::walk, false, QStringLiteral("walkTo(700, 2, 2)"),
         QStringLiteral("Stepped aside: walk along the floor (full motion, 2.0 s)"), 2.5, true, {0, 0}},
        {"hop up onto the Dock", OutOfTheWayMove::jumpUp(600), Style::walk, false,
         QStringLiteral("changeSurfaceJump(0.6)"), QStringLiteral("Stepped aside: hop up"), 1.2, false, {0, 0, 0}},
        {"hop down, near", OutOfTheWayMove::jumpDown(450), Style::walk, false, QStringLiteral("changeSurfaceJump(0.6)"),
         QStringLiteral("Stepped aside: hop down"), 1.2, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CatControllerHarness h;
        LogCapture capture;
        h.showCat();
        h.panel.userReduce = c.userReduceMotion;
        h.panel.walkPlan = 2.0;
        h.panel.surfaces = CatPanel::OutOfTheWaySurfaces{Surface{}, {}};
        for (double draw : c.draws) h.random.push({draw});
        ASSERT_TRUE(h.controller->canStepAside(c.style));
        h.controller->stepAside(c.move, c.style);
        EXPECT_TRUE(h.panel.calls.contains(c.panelCall)) << h.panel.calls.join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(capture.linesIn(QStringLiteral("Whiskerly.outOfTheWay")), QStringList{c.logLine});
        // Checked 0.1 s before and 0.1 s after the window's end, which fixes its length to within
        // one tick.
        h.timeline.advanceTo(c.window - 0.1);
        EXPECT_FALSE(h.controller->canStepAside(Style::walk));
        EXPECT_EQ(h.controller->canStepAside(Style::hop), c.hopMayCutIn);
        h.timeline.advanceTo(c.window + 0.1);
        EXPECT_TRUE(h.controller->canStepAside(Style::walk));
        // Every pushed draw must have been used, so an extra or a missing pose choice after the
        // move fails the case.
        EXPECT_TRUE(h.random.isSpent());
    }
}

TEST_F(CatControllerTest, HopDownFacesAndHeadsTowardsItsTarget) {
    showCat();
    // These draws serve the poses that follow the hop.
    random.push({0, 0, 0});
    controller->stepAside(OutOfTheWayMove::jumpDown(450), CatController::StepStyle::walk);
    const QStringList expected{QStringLiteral("setHeading(-1)"), QStringLiteral("face(left)"),
                               QStringLiteral("changeSurfaceJump(0.6)")};
    // The last three calls are compared in order: heading and facing have to be set before the
    // jump, or the cat would start it turned the wrong way.
    EXPECT_EQ(panel.calls.mid(panel.calls.size() - 3), expected);
    EXPECT_EQ(controller->state(), CatState::jump);
}

TEST_F(CatControllerTest, RefusedStepAsideLogsEveryReason) {
    struct Case {
        const char* rule;
        std::function<void(CatControllerHarness&)> setUp;
        QString line;
    };
    const Case cases[] = {
        {"hidden and locked", [](CatControllerHarness& h) {
             h.controller->setSafeModeHidden(true);
             h.controller->setScreenLocked(true);
         }, QStringLiteral("Stepped aside: refused (hidden, dormant)")},
        {"frozen", [](CatControllerHarness& h) {
             h.controller->setAwayNap(true);
             h.timeline.advanceTo(12.1);
         }, QStringLiteral("Stepped aside: refused (frozen)")},
        {"in the middle of a hop, dragged", [](CatControllerHarness& h) {
             h.random.push({0, 0, 0});
             h.controller->stepAside(OutOfTheWayMove::jumpUp(700), CatController::StepStyle::walk);
             h.panel.dragging = true;
         }, QStringLiteral("Stepped aside: refused (still stepping aside, busy (jump), moving (drag, hop or Dock ride))")},
        {"a cue's pose", [](CatControllerHarness& h) {
             h.controller->queueCue(CatInterrupts::ReminderCue{ReminderKind::stretch}, {});
             h.panel.riding = true;
         }, QStringLiteral("Stepped aside: refused (busy (stretch), moving (drag, hop or Dock ride))")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CatControllerHarness h;
        h.showCat();
        c.setUp(h);
        // Created after the set-up, because one set-up steps aside itself and would add its own
        // line.
        LogCapture capture;
        h.panel.calls.clear();
        // Asks for a hop, the style that may cut into a walk, so the refusal does not rest on the
        // stricter rule for walks.
        h.controller->stepAside(OutOfTheWayMove::walk(900), CatController::StepStyle::hop);
        EXPECT_EQ(capture.linesIn(QStringLiteral("Whiskerly.outOfTheWay")), QStringList{c.line});
        EXPECT_EQ(h.panel.countStarting(QStringLiteral("walkTo")) + h.panel.countStarting(QStringLiteral("hop")), 0);
    }
}

TEST_F(CatControllerTest, LandingAfterADockWalkOnlyShortensTheWindow) {
    struct Case {
        const char* rule;
        double edgeAt;
        std::optional<std::pair<double, double>> lockedBetween;  // holds the jump in the air
        double landedBy;
        // Listed before stillBusyAt in the cases below, although the timeline reaches it later.
        double freeAt;
        double stillBusyAt;
    };
    const Case cases[] = {
        // The walk's window runs to 6.5 s; landing at 1.6 s moves its end to 2.2 s.
        {"an early landing shortens it", 1.0, std::nullopt, 1.7, 2.3, 2.1},
        // Landing at 6.6 s would put the end at 7.2 s; the window still ends at 6.5 s.
        {"a late landing never lengthens it", 4.9, std::pair{5.0, 6.4}, 6.7, 7.05, 6.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CatControllerHarness h;
        LogCapture capture;
        h.showCat();
        h.panel.dockWalkPlan = 5.0;
        h.controller->stepAside(OutOfTheWayMove::jumpDown(100), CatController::StepStyle::walk);
        ASSERT_EQ(h.controller->state(), CatState::walk);
        EXPECT_TRUE(h.panel.calls.contains(QStringLiteral("walk(5)")));
        // The jump begins here. In the early case it ends at 1.5 s and the tick at 1.6 s turns it
        // into the landing; adding 0.6 s gives the window's new end at 2.2 s.
        h.timeline.advanceTo(c.edgeAt);
        h.random.push({0, 0, 0, 0});  // jump 0.5 s, land 0.3 s, then idle
        ASSERT_TRUE(h.panel.dockEdge);
        // The panel reports the Dock's edge through this callback, and the answer tells whether a
        // jump has begun.
        EXPECT_TRUE(h.panel.dockEdge(true));
        EXPECT_EQ(h.controller->state(), CatState::jump);
        if (c.lockedBetween) {
            h.timeline.advanceTo(c.lockedBetween->first);
            h.controller->setScreenLocked(true);
            // The jump's 0.5 s were over at 5.4 s, but the engine is not ticked under the lock.
            // The first tick after unlocking, at 6.6 s, brings the landing.
            h.timeline.advanceTo(c.lockedBetween->second);
            h.controller->setScreenLocked(false);
        }
        h.timeline.advanceTo(c.landedBy);
        EXPECT_EQ(h.controller->state(), CatState::land);
        // In the early case the landing pose is over by 2.1 s and the window alone still refuses.
        // In the late case it is the other way round: the window ended at 6.5 s and the landing
        // pose refuses.
        h.timeline.advanceTo(c.stillBusyAt);
        EXPECT_FALSE(h.controller->canStepAside(CatController::StepStyle::walk));
        // In the late case the landing pose ends with the tick at 7.0 s. Being free at 7.05 s
        // therefore proves that the window was not moved to 7.2 s.
        h.timeline.advanceTo(c.freeAt);
        EXPECT_TRUE(h.controller->canStepAside(CatController::StepStyle::walk));
        const QStringList expected{QStringLiteral("Stepped aside: walk to the Dock's end, then hop down"),
                                   QStringLiteral("Stepped aside: jumping off the Dock's edge"),
                                   QStringLiteral("Stepped aside: landed off the Dock")};
        EXPECT_EQ(capture.linesIn(QStringLiteral("Whiskerly.outOfTheWay")), expected);
    }
}

TEST_F(CatControllerTest, DockEdgeWithoutAJumpIsLoggedForADockWalk) {
    LogCapture capture;
    showCat();
    panel.dockWalkPlan = 5.0;
    controller->stepAside(OutOfTheWayMove::jumpDown(100), CatController::StepStyle::walk);
    random.push({0.7});  // not below the jump's chance
    // No jump begins, so the walk simply goes on. The log line names that state, which tells this
    // outcome from a jump off the edge.
    EXPECT_FALSE(panel.dockEdge(false));
    EXPECT_EQ(controller->state(), CatState::walk);
    EXPECT_EQ(capture.linesIn(QStringLiteral("Whiskerly.outOfTheWay")).last(),
              QStringLiteral("Stepped aside: at the Dock's edge, but no jump (walk)"));
}

TEST_F(CatControllerTest, DrawingChangeUnfreezesAndPanelCallbacksOutliveTheController) {
    showCat();
    controller->setAwayNap(true);
    timeline.advanceTo(12.1);
    ASSERT_TRUE(controller->isFrozen());
    ASSERT_TRUE(panel.drawingChanged);
    // Called as the panel would do it when its drawing changes. The cat has to unfreeze at once,
    // without waiting for the slow tick.
    panel.drawingChanged();
    EXPECT_FALSE(controller->isFrozen());
    // The panel keeps its copies of the callbacks after the controller is gone, so they must not
    // touch it and have to answer without it.
    controller.reset();
    panel.drawingChanged();
    EXPECT_FALSE(panel.dockEdge(true)) << "no controller, no jump";
}

}  // namespace
