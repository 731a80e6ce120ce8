/*
 * Checks the rules for who may show a bubble and when. Presenters ask the stage with a kind and an
 * owner; the stage shows them, replaces them, queues them or drops them, and a close starts a gap
 * of 0.6 seconds before the next waiting one. The second part checks the gate, which holds actions
 * while a menu is open. Time comes from a fake clock that moves only when a test advances it, and
 * the order of events is read from a shared log.
 */
#include "Bubbles/BubbleGate.h"
#include "Bubbles/BubbleStage.h"

#include "Bubbles/FakeBubbleDelay.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::FakeBubbleDelay;

namespace {

// A presenter as the controllers behave: its dismiss reports the close from inside, and its
// bubble goes when told.
struct StagePresenter {
    BubbleStage& stage;
    BubbleKind kind;
    QString name;
    QStringList& log;
    // Answers the stage's question whether the request still stands. Tests switch it off while a
    // request waits.
    bool wanted = true;
    bool onScreen = false;

    void ask() {
        // The presenter's own address is its identity on the stage and is also captured by the
        // callbacks, so a presenter must stay in place and alive once it has asked.
        stage.request(
            kind, this,
            [this] {
                onScreen = true;
                log << "show " + name;
                stage.closed(this);  // a close from inside show changes nothing
            },
            [this] {
                onScreen = false;
                log << "dismiss " + name;
                stage.closed(this);
            },
            [this] { return wanted; });
    }
    // Stands for a bubble that ends by itself, as opposed to one the stage dismisses. The log
    // tells them apart as "closed" and "dismiss".
    void close() {
        onScreen = false;
        log << "closed " + name;
        stage.closed(this);
    }
};

class BubbleStageTest : public ::testing::Test {
protected:
    StagePresenter make(BubbleKind kind, const QString& name) { return {stage, kind, name, log}; }

    FakeBubbleDelay clock;
    BubbleStage stage{clock.delay()};
    QStringList log;
};

TEST_F(BubbleStageTest, HeldAtLaunchPetLostOthersWaitHighestFirst) {
    // While held, the stage shows nothing. Requests are made out of rank order on purpose, the
    // reminder last, to show that rank and not arrival decides who comes first.
    stage.hold();
    auto pet = make(BubbleKind::pet, "pet");
    auto focus = make(BubbleKind::focus, "focus");
    auto reminder = make(BubbleKind::reminder, "reminder");
    auto suggestion = make(BubbleKind::suggestion, "suggestion");
    pet.ask();
    focus.ask();
    suggestion.ask();
    reminder.ask();
    EXPECT_TRUE(log.isEmpty());
    stage.release(BubbleStage::launchRelease);
    // Stops just short of the three-second launch delay; the next step of 0.1 completes it.
    clock.advance(2.9);
    EXPECT_TRUE(log.isEmpty());
    clock.advance(0.1);
    EXPECT_EQ(log, QStringList{"show reminder"});
    reminder.close();
    clock.advance(0.59);
    // Two entries so far, the reminder's show and its close: at 0.59 seconds the gap of 0.6 is not
    // over.
    EXPECT_EQ(log.size(), 2);
    clock.advance(0.01);
    EXPECT_EQ(log.last(), "show focus");
    focus.close();
    clock.advance(0.6);
    EXPECT_EQ(log.last(), "show suggestion");
    suggestion.close();
    clock.advance(5);
    EXPECT_EQ(log.last(), "closed suggestion") << "the pet bubble was lost";
    EXPECT_EQ(clock.pending(), 0u);
}

TEST_F(BubbleStageTest, ReplacedWrapUpComesBackAfterTheFocusBubble) {
    auto wrapUp = make(BubbleKind::wrapUp, "wrapUp");
    auto focus = make(BubbleKind::focus, "focus");
    wrapUp.ask();
    // Focus outranks wrapUp and takes the stage at once, without a gap. The dismissed wrapUp goes
    // back into the queue, and the close it reports from inside dismiss must not cancel that or
    // start a gap.
    focus.ask();
    EXPECT_EQ(log, (QStringList{"show wrapUp", "dismiss wrapUp", "show focus"}));
    EXPECT_EQ(stage.currentKind(), BubbleKind::focus) << "a close from inside dismiss or show changes nothing";
    focus.close();
    clock.advance(0.6);
    EXPECT_EQ(log.last(), "show wrapUp");
    EXPECT_EQ(stage.currentOwner(), &wrapUp);
}

TEST_F(BubbleStageTest, ReplacedBubblesThatDoNotComeBack) {
    auto first = make(BubbleKind::reminder, "first");
    auto second = make(BubbleKind::reminder, "second");
    auto pet = make(BubbleKind::pet, "pet");
    auto focus = make(BubbleKind::focus, "focus");
    pet.ask();
    focus.ask();
    first.ask();
    // A second reminder replaces the first although they have the same rank. So three bubbles are
    // replaced here, pet, focus and the first reminder, and the checks below show that focus alone
    // returns.
    second.ask();
    EXPECT_EQ(log, (QStringList{"show pet", "dismiss pet", "show focus", "dismiss focus", "show first",
                                "dismiss first", "show second"}));
    second.close();
    clock.advance(0.6);
    EXPECT_EQ(log.last(), "show focus") << "only the focus bubble was queued again";
    focus.close();
    clock.advance(1);
    EXPECT_EQ(log.last(), "closed focus");
}

TEST_F(BubbleStageTest, WaitsAndDropsBehindAReminder) {
    auto reminder = make(BubbleKind::reminder, "reminder");
    auto suggestion = make(BubbleKind::suggestion, "suggestion");
    auto pet = make(BubbleKind::pet, "pet");
    reminder.ask();
    suggestion.ask();
    suggestion.ask();  // the second replaces the first: one suggestion comes out
    // A pet bubble does not wait behind a reminder: it is lost, and the later steps show no trace
    // of it.
    pet.ask();
    EXPECT_EQ(log, QStringList{"show reminder"});
    reminder.close();
    clock.advance(0.6);
    EXPECT_EQ(log.last(), "show suggestion");
    suggestion.close();
    clock.advance(1);
    EXPECT_EQ(log.count("show suggestion"), 1);
}

TEST_F(BubbleStageTest, ClosesThatChangeNothing) {
    auto reminder = make(BubbleKind::reminder, "reminder");
    auto other = make(BubbleKind::wrapUp, "other");
    auto waiting = make(BubbleKind::wrapUp, "waiting");
    reminder.ask();
    waiting.ask();
    // This presenter has not asked for anything yet, so its close must neither end the reminder
    // nor start the gap timer.
    stage.closed(&other);
    EXPECT_EQ(stage.currentOwner(), &reminder);
    EXPECT_EQ(clock.pending(), 0u) << "a stranger's close starts nothing";
    reminder.close();
    // The gap after the reminder is running and nothing is current. Closing now must not remove
    // the waiting request, which still shows when the gap ends.
    waiting.close();  // the waiting one is not current yet: ignored
    clock.advance(0.6);
    EXPECT_EQ(log.last(), "show waiting");
    waiting.close();
    EXPECT_EQ(clock.pending(), 0u) << "nothing waits, nothing is scheduled";
    // With an empty queue the last close left no gap running, so this request shows without the
    // clock being moved.
    other.ask();
    EXPECT_EQ(log.last(), "show other") << "decided at once";
}

TEST_F(BubbleStageTest, SomethingCurrentDuringTheGapKeepsTheQueue) {
    auto reminder = make(BubbleKind::reminder, "reminder");
    auto waiting = make(BubbleKind::suggestion, "waiting");
    auto pet = make(BubbleKind::pet, "pet");
    reminder.ask();
    waiting.ask();
    reminder.close();
    clock.advance(0.3);
    // Halfway through the gap the stage is free, so even the lowest kind may show at once. When
    // the gap ends at 0.6 the stage finds the pet bubble current and leaves the queue alone.
    pet.ask();
    clock.advance(0.3);
    EXPECT_EQ(log.last(), "show pet");
    EXPECT_TRUE(stage.hasWaiting());
    pet.close();
    clock.advance(0.6);
    EXPECT_EQ(log.last(), "show waiting");
}

TEST_F(BubbleStageTest, TwoPresentersOfOneKindBothWait) {
    auto reminder = make(BubbleKind::reminder, "reminder");
    auto wrapUp = make(BubbleKind::wrapUp, "wrapUp");
    auto selfCheck = make(BubbleKind::wrapUp, "selfCheck");
    reminder.ask();
    wrapUp.ask();
    // Same kind but another owner, so it joins the queue behind wrapUp instead of replacing its
    // request. A repeated request from one owner does replace, as the suggestion test above shows.
    selfCheck.ask();
    reminder.close();
    clock.advance(0.6);
    wrapUp.close();
    clock.advance(0.6);
    EXPECT_EQ(log.filter("show"), (QStringList{"show reminder", "show wrapUp", "show selfCheck"}));
}

TEST_F(BubbleStageTest, AStaleWaitingRequestIsDroppedAndTheNextTaken) {
    auto reminder = make(BubbleKind::reminder, "reminder");
    auto focus = make(BubbleKind::focus, "focus");
    auto suggestion = make(BubbleKind::suggestion, "suggestion");
    reminder.ask();
    focus.ask();
    suggestion.ask();
    // Changed after the request was queued: the check is made when its turn comes. The stage then
    // moves straight on to the suggestion in the same step, with no second gap.
    focus.wanted = false;
    reminder.close();
    clock.advance(0.6);
    EXPECT_EQ(log.last(), "show suggestion") << "the unwanted focus bubble is dropped";
    suggestion.close();
    // Wanted again, yet nothing shows, which proves the request left the queue and was not merely
    // passed over.
    focus.wanted = true;
    clock.advance(1);
    EXPECT_EQ(log.count("show focus"), 0) << "dropped, not kept";
}

TEST_F(BubbleStageTest, AReplacedBubbleKeepsItsCheck) {
    auto wrapUp = make(BubbleKind::wrapUp, "wrapUp");
    auto reminder = make(BubbleKind::reminder, "reminder");
    wrapUp.ask();
    reminder.ask();
    // The bubble was put back in the queue by the stage, not by a new request, so its original
    // check must have been kept along with it. The single show counted below is the one from
    // before it was replaced.
    wrapUp.wanted = false;
    reminder.close();
    clock.advance(1);
    EXPECT_EQ(log.count("show wrapUp"), 1);
}

TEST_F(BubbleStageTest, WithdrawDropsOnlyThatOwnersWaitingRequests) {
    auto reminder = make(BubbleKind::reminder, "reminder");
    auto focus = make(BubbleKind::focus, "focus");
    auto suggestion = make(BubbleKind::suggestion, "suggestion");
    reminder.ask();
    focus.ask();
    suggestion.ask();
    stage.withdraw(&focus);
    // The reminder is on screen and has nothing waiting, so withdrawing it has no effect; it still
    // has to close in the usual way.
    stage.withdraw(&reminder);
    EXPECT_EQ(stage.currentOwner(), &reminder) << "the bubble on screen stays";
    reminder.close();
    clock.advance(0.6);
    EXPECT_EQ(log.last(), "show suggestion");
}

TEST_F(BubbleStageTest, ReleaseStartsNothingWhileABubbleShows) {
    auto focus = make(BubbleKind::focus, "focus");
    auto reminder = make(BubbleKind::reminder, "reminder");
    stage.hold();
    focus.ask();
    stage.release(3);
    // Asked after the release but before its three seconds are up. When they are, the earlier
    // focus request must stay queued behind the reminder and come only after its close and the
    // gap.
    reminder.ask();
    clock.advance(3);
    EXPECT_EQ(log, QStringList{"show reminder"});
    reminder.close();
    clock.advance(0.6);
    EXPECT_EQ(log.last(), "show focus");
}

TEST_F(BubbleStageTest, AStageThatIsGoneRunsNoDelayedStep) {
    auto stray = std::make_unique<BubbleStage>(clock.delay());
    QStringList strayLog;
    StagePresenter reminder{*stray, BubbleKind::reminder, "reminder", strayLog};
    StagePresenter waiting{*stray, BubbleKind::focus, "waiting", strayLog};
    reminder.ask();
    waiting.ask();
    reminder.close();
    // The gap step is still pending on the clock, which outlives the stage, so that step must
    // notice the stage is gone. Both presenters now hold a dead reference and must not ask or
    // close again.
    stray.reset();
    clock.advance(1);
    EXPECT_EQ(strayLog.count("show waiting"), 0);
}

TEST(BubbleGate, HoldsWhileTheMenuIsOpenAndReplaysOldestFirst) {
    FakeBubbleDelay clock;
    BubbleGate gate(clock.delay());
    QStringList log;
    // With no menu open the action runs inside the call, and false says that nothing was kept.
    // While a menu is open the answer is true and the action waits.
    EXPECT_FALSE(gate.hold([&] { log << "at once"; }));
    EXPECT_EQ(log, QStringList{"at once"});
    gate.menuOpened();
    EXPECT_TRUE(gate.isMenuOpen());
    // The name is captured by value because the loop variable is gone by the time the held actions
    // run.
    for (const char* name : {"a", "b", "c"}) EXPECT_TRUE(gate.hold([&log, name] { log << name; }));
    clock.advance(5);
    EXPECT_EQ(log.size(), 1);
    gate.menuClosed();
    EXPECT_FALSE(gate.isMenuOpen());
    // Held actions wait a further 0.25 seconds after the menu closes: 0.24 is too early, and the
    // next 0.01 releases the three together, oldest first.
    clock.advance(0.24);
    EXPECT_EQ(log.size(), 1);
    clock.advance(0.01);
    EXPECT_EQ(log, (QStringList{"at once", "a", "b", "c"}));
    gate.menuClosed();
    EXPECT_EQ(clock.pending(), 0u) << "nothing held, nothing scheduled";
}

TEST(BubbleGate, CallsTheShownHookWhenSet) {
    BubbleGate gate;
    // No hook is set yet, so this call must pass without effect; the final count of 1 comes from
    // the second call.
    gate.bubbleShown();
    int shown = 0;
    gate.onBubbleShown = [&] { ++shown; };
    gate.bubbleShown();
    EXPECT_EQ(shown, 1);
}

}  // namespace
