/*
 * Checks when the presenter offers a break, what the offer holds and when an offer already made
 * stops counting. A rig gives the presenter a scheduler snapshot, a clock and timers under the
 * test's control; a test changes the snapshot, fires the newest timer through check() and reads
 * the requests the recording bubble took. The callbacks look at the rig's fields each time they
 * are called, so a change counts from the next check on. Later tests put a real stage between
 * presenter and screen, and the last one a real coordinator behind the snapshot.
 */
#include "Bubbles/FakeBubbleDelay.h"
#include "Bubbles/PresenterBubbleFixtures.h"
#include "Bubbles/SuggestionBubblePresenter.h"
#include "Reminders/CoordinatorHarness.h"
#include "Reminders/FakeReminderParts.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A presenter over a hand-made scheduler snapshot: inside working hours, stand due in ten
// minutes, nothing else due; the cat free and its window there.
struct SuggestionRig {
    // Static, so that a test can still name the first due time, start() + 600, after now has moved
    // on.
    static Date start() { return Date(800000000); }

    InMemoryUserDefaults defaults;
    UserDefaultsPreferencesRepository store{defaults};
    SchedulerSnapshot snapshot;
    RecordingBubble bubble;
    QWidget window;
    bool canShow = true;
    bool hasWindow = true;
    std::vector<ReminderKind> done;
    FakeTimers timers;
    Date now = start();
    std::vector<std::function<void()>> heldShows;
    bool holdShows = false;
    // Declared last, so it is destroyed first, while the fields its callbacks reach through this
    // are still alive.
    std::unique_ptr<SuggestionBubblePresenter> presenter;

    SuggestionRig() {
        snapshot.isWithinWorkingHours = true;
        snapshot.dueTimes = {{ReminderKind::stand, now + 600}};
        presenter = std::make_unique<SuggestionBubblePresenter>(
            [this] { return snapshot; }, store, bubble.callbacks(),
            [](ReminderKind kind) { return QStringLiteral("line for ") + toString(kind); },
            [this]() -> QWidget* { return hasWindow ? &window : nullptr; }, [this] { return canShow; },
            [this](ReminderKind kind) { done.push_back(kind); });
        // Timer, clock and show step have to be in place before start(), which makes the timer.
        presenter->makeTimer = timers.factory();
        presenter->wallClock = [this] { return now; };
        presenter->beforeShow = [this](std::function<void()> show) {
            if (holdShows)
                heldShows.push_back(std::move(show));
            else
                show();
        };
        presenter->start();
    }

    // Rebuilds the presenter over a bubble that asks a real stage; its line is "Stand?".
    void speakThrough(StagedBubble& staged) {
        presenter = std::make_unique<SuggestionBubblePresenter>(
            [this] { return snapshot; }, store, staged.callbacks(), [](ReminderKind) { return QStringLiteral("Stand?"); },
            [this]() -> QWidget* { return &window; }, [this] { return canShow; }, [](ReminderKind) {});
        presenter->makeTimer = timers.factory();
        presenter->wallClock = [this] { return now; };
        presenter->start();
    }

    // The next 15 s check.
    void check(double after = SuggestionBubblePresenter::checkInterval) {
        // Time moves before the timer fires, so the first check runs at start() + 15 with 585 s
        // left until the stand break. The newest timer is the one to fire, because speakThrough()
        // starts a second presenter with a timer of its own.
        now += after;
        timers.at(timers.made.size() - 1)->fire();
    }
};

TEST(SuggestionBubblePresenter, ChecksEveryFifteenSecondsAndNotAtStart) {
    SuggestionRig rig;
    FakeTimer* timer = rig.timers.at(0);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval, 15);
    EXPECT_EQ(timer->tolerance, 3);
    EXPECT_TRUE(timer->repeats);
    EXPECT_TRUE(rig.bubble.requests.empty());
    EXPECT_EQ(rig.presenter->gate(), SuggestionBubbleGate());

    rig.presenter->start();
    EXPECT_EQ(rig.timers.made.size(), 1u);
}

TEST(SuggestionBubblePresenter, OffersTheBreakDueSoonOnceForItsDueTime) {
    SuggestionRig rig;
    rig.check();
    ASSERT_EQ(rig.bubble.requests.size(), 1u);
    const SpeechBubbleRequest& offer = rig.bubble.last();
    EXPECT_EQ(offer.text, QStringLiteral("line for stand"));
    EXPECT_EQ(offer.label, QStringLiteral("Today's suggestion"));
    EXPECT_EQ(offer.secondaryTitle, QStringLiteral("Not now"));
    EXPECT_FALSE(offer.onSecondary);
    EXPECT_FALSE(offer.buttonTitle);
    ASSERT_TRUE(offer.link);
    EXPECT_EQ(offer.link->title, QStringLiteral("Stand Now"));
    EXPECT_EQ(offer.duration, 20);
    EXPECT_EQ(offer.above.data(), &rig.window);

    // Long after the 30-minute pause, the same due time still brings no second offer.
    rig.check(3600);
    EXPECT_EQ(rig.bubble.requests.size(), 1u);
}

// Of the five reasons for silence the first three also note the moment as occupied, which starts
// the ten-minute pause; a reminder that is close leaves no such mark. The check adds 15 s to the
// clock, so water set 15 + 170 s ahead is 170 s away by then, inside the 180 s limit, and water
// set 30 s back is 45 s overdue.
TEST(SuggestionBubblePresenter, KeepsQuietWhenTheCatIsOccupiedOrAReminderIsClose) {
    struct Case {
        const char* rule;
        void (*change)(SuggestionRig&);
        bool notesOccupied;
    };
    const Case cases[] = {
        {"the cat may not speak", [](SuggestionRig& r) { r.canShow = false; }, true},
        {"a reminder is active", [](SuggestionRig& r) { r.snapshot.active = ReminderOccurrence{}; }, true},
        {"its own bubble is still up", [](SuggestionRig& r) { r.bubble.onScreen = true; }, true},
        {"another enabled kind is due within three minutes",
         [](SuggestionRig& r) { r.snapshot.dueTimes[ReminderKind::water] = r.now + 15 + 170; }, false},
        {"another enabled kind is overdue",
         [](SuggestionRig& r) { r.snapshot.dueTimes[ReminderKind::water] = r.now - 30; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        SuggestionRig rig;
        c.change(rig);
        rig.check();
        EXPECT_TRUE(rig.bubble.requests.empty());
        EXPECT_EQ(rig.presenter->gate().lastOtherBubble.has_value(), c.notesOccupied);
        if (c.notesOccupied) {
            EXPECT_EQ(rig.presenter->gate().lastOtherBubble, rig.now);
        }
    }
}

// The busy checks run at 15 s and 30 s, and the pause counts from the later one. The loop checks
// from 15 s to 585 s after it without an offer, and the next check, at exactly 600 s, brings one.
// The clock then stands at 630 s, so the stand break is set to 1400 s to be still ahead.
TEST(SuggestionBubblePresenter, OffersResumeTenMinutesAfterTheCatWasLastOccupied) {
    SuggestionRig rig;
    rig.snapshot.dueTimes = {{ReminderKind::stand, rig.now + 1400}};
    rig.canShow = false;
    rig.check();
    rig.check();
    const Date lastBusy = rig.now;
    EXPECT_EQ(rig.presenter->gate().lastOtherBubble, lastBusy);

    rig.canShow = true;
    while (rig.now - lastBusy < 600 - 15) {
        rig.check();
        EXPECT_TRUE(rig.bubble.requests.empty()) << "offered " << (rig.now - lastBusy) << " s after";
    }
    rig.check();
    EXPECT_EQ(rig.bubble.requests.size(), 1u);
}

// The gate marks the due time as used although nothing could be shown, so a window that comes back
// later does not revive the offer.
TEST(SuggestionBubblePresenter, WithoutACatWindowTheOfferIsSpentUnseen) {
    SuggestionRig rig;
    rig.hasWindow = false;
    rig.check();
    EXPECT_TRUE(rig.bubble.requests.empty());
    EXPECT_EQ(rig.presenter->gate().shown.size(), 1u);

    rig.hasWindow = true;
    rig.check(1800);
    EXPECT_TRUE(rig.bubble.requests.empty());
}

TEST(SuggestionBubblePresenter, NothingIsOfferedOutsideWorkingHoursOrWhilePaused) {
    SuggestionRig off;
    off.snapshot.isWithinWorkingHours = false;
    off.check();
    EXPECT_TRUE(off.bubble.requests.empty());

    // A pause, unlike a missing window, leaves the gate's list empty and does not use up the due
    // time.
    SuggestionRig paused;
    paused.snapshot.pausedUntil = paused.now + 3600;
    paused.check();
    EXPECT_TRUE(paused.bubble.requests.empty());
    EXPECT_TRUE(paused.presenter->gate().shown.empty());
}

// stillWanted is worked out afresh on each call and keeps no verdict: it turns false when the cat
// is busy or the due time moves or goes, and true again when both are back. The restored time is
// counted from start(), because now is already 15 s past it. Once the presenter is gone the
// function has to answer false without reaching for it.
TEST(SuggestionBubblePresenter, TheOfferIsStillWantedOnlyWhileTheCatIsFreeAndTheBreakUnmoved) {
    SuggestionRig rig;
    rig.check();
    ASSERT_EQ(rig.bubble.requests.size(), 1u);
    const auto stillWanted = rig.bubble.last().stillWanted;
    ASSERT_TRUE(stillWanted);
    EXPECT_TRUE(stillWanted());

    rig.canShow = false;
    EXPECT_FALSE(stillWanted());
    rig.canShow = true;
    rig.snapshot.dueTimes[ReminderKind::stand] = rig.now + 3600;
    EXPECT_FALSE(stillWanted());
    rig.snapshot.dueTimes.erase(ReminderKind::stand);
    EXPECT_FALSE(stillWanted());

    rig.snapshot.dueTimes[ReminderKind::stand] = SuggestionRig::start() + 600;
    EXPECT_TRUE(stillWanted());
    rig.presenter.reset();
    EXPECT_FALSE(stillWanted());
}

// The link's action may be called twice, after the break has moved or after the presenter has
// gone, and has to allow for each. In the second rig the due time is now + 3000, which no longer
// matches the one offered, so the press does not count as a break.
TEST(SuggestionBubblePresenter, TheLinkTakesTheBreakOnceAndNeverWhenStale) {
    SuggestionRig rig;
    rig.check();
    ASSERT_TRUE(rig.bubble.last().link);
    const auto link = rig.bubble.last().link->action;

    link();
    link();
    EXPECT_EQ(rig.done, std::vector<ReminderKind>{ReminderKind::stand});

    SuggestionRig stale;
    stale.check();
    const auto staleLink = stale.bubble.last().link->action;
    stale.snapshot.dueTimes[ReminderKind::stand] = stale.now + 3000;  // done some other way meanwhile
    staleLink();
    EXPECT_TRUE(stale.done.empty());

    SuggestionRig gone;
    gone.check();
    const auto orphanLink = gone.bubble.last().link->action;
    auto& done = gone.done;
    gone.presenter.reset();
    orphanLink();
    EXPECT_TRUE(done.empty());
}

// beforeShow hands out a step to be run later, so that step can outlive the presenter and must
// notice it before asking for a bubble.
TEST(SuggestionBubblePresenter, AShowStepRunAfterThePresenterIsGoneDoesNothing) {
    SuggestionRig rig;
    rig.holdShows = true;
    rig.check();
    ASSERT_EQ(rig.heldShows.size(), 1u);
    rig.presenter.reset();
    rig.heldShows.front()();
    EXPECT_TRUE(rig.bubble.requests.empty());
}

// The offer through a real stage, beside a reminder bubble.
struct StagedSuggestion {
    // The order of the members matters: the bubbles take the stage and the list, and the rig comes
    // last so that its presenter goes before the bubble it speaks through.
    FakeBubbleDelay delay;
    BubbleStage stage{delay.delay()};
    std::vector<QString> shown;
    StagedBubble reminder{stage, BubbleKind::reminder, shown};
    StagedBubble suggestion{stage, BubbleKind::suggestion, shown};
    SuggestionRig rig;

    StagedSuggestion() { rig.speakThrough(suggestion); }
};

TEST(SuggestionBubblePresenter, AQueuedOfferThatWentStaleNeverReachesTheScreen) {
    StagedSuggestion staged;
    // The names bind to the members by position, so this list and the struct have to be changed
    // together.
    auto& [delay, stage, shown, reminder, suggestion, rig] = staged;

    // The offer shows; a reminder of another kind replaces it, and the offer waits to come back.
    rig.check();
    SpeechBubbleRequest water;
    water.text = QStringLiteral("Water!");
    reminder.ask(std::move(water));
    ASSERT_EQ(shown, (std::vector<QString>{QStringLiteral("Stand?"), QStringLiteral("Water!")}));
    EXPECT_TRUE(stage.hasWaiting());

    // Meanwhile the stand break moved; when the reminder goes the stale offer is dropped.
    rig.snapshot.dueTimes[ReminderKind::stand] = rig.now + 3600;
    reminder.close();
    delay.advance(1);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_FALSE(stage.hasWaiting());
}

// The replaced offer goes back into the queue and is asked about again once the reminder has
// closed. Its due time has not moved, so its line appears a second time, on the other side of the
// reminder's.
TEST(SuggestionBubblePresenter, AQueuedOfferStillDueComesBack) {
    StagedSuggestion staged;
    auto& [delay, stage, shown, reminder, suggestion, rig] = staged;

    rig.check();
    reminder.ask(SpeechBubbleRequest{});
    reminder.close();
    delay.advance(1);
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("Stand?"), QString(), QStringLiteral("Stand?")}));
}

// The first press completes the break through doNow(), after which the offer is no longer wanted,
// and the second adds no event to the history. The timer is fired by hand at the moment when water
// is exactly 600 s away.
TEST(SuggestionBubblePresenter, StandNowLogsOneCompletedBreakWithTheRealCoordinator) {
    CoordinatorHarness harness;
    harness.start();
    harness.advance(60);
    const SchedulerSnapshot before = harness.snapshot();
    ASSERT_TRUE(before.dueTimes.contains(ReminderKind::water));

    RecordingBubble bubble;
    QWidget window;
    FakeTimers timers;
    SuggestionBubblePresenter presenter(
        [&harness] { return harness.snapshot(); }, harness.store, bubble.callbacks(),
        [](ReminderKind) { return QStringLiteral("line"); }, [&window]() -> QWidget* { return &window; },
        [] { return true; }, [&harness](ReminderKind kind) { harness.coordinator->doNow(kind); });
    presenter.makeTimer = timers.factory();
    presenter.wallClock = [&harness] { return harness.clock.now(); };
    presenter.start();

    // Twenty minutes on, water is due in ten.
    harness.advance(before.dueTimes.at(ReminderKind::water) - 600 - harness.clock.now());
    timers.at(0)->fire();
    ASSERT_EQ(bubble.requests.size(), 1u);
    ASSERT_EQ(bubble.last().link->title, QStringLiteral("Drink Now"));

    bubble.last().link->action();
    bubble.last().link->action();
    const auto completed = harness.history.withAction(ReminderAction::completed);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed.front().kind, ReminderKind::water);
    EXPECT_FALSE(bubble.last().stillWanted());
}

}  // namespace
