/*
 * Checks what the focus controller does around a break: what it says and plays, how long it holds
 * the reminders back, when the cat naps, and the later question whether the user really stopped
 * working. Most tests walk a table of cases, and each case gets a new controller from fresh() over
 * the shared fakes, so leftovers of one case must not reach the next. Time moves by hand on
 * separate tracks: `wall` for the session, `clock` for bubbles, and fake one-shot timers that a
 * test fires itself. `stage` decides whether a bubble may show now or has to queue, while
 * `reminderBubbleUp` tells the controller that a reminder is on screen. The hold is read from the
 * reminders' snapshot and from the number of batches sent.
 */
#include "Focus/FocusController.h"

#include "Focus/FocusHarness.h"
#include "Focus/TakeTheBreak.h"
#include "Lines/LineVoice.h"

#include <QAbstractButton>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The exact words the bubbles are compared with. A paired habit adds its own sentence to the break
// line, as in `standBreak`, and a waiting cheer is joined on with one space.
const QString breakTime = QStringLiteral("Break time! Nice focus.");
const QString standBreak = QStringLiteral("Break time! Nice focus. Stand up and walk around for a minute.");
const QString stepAway = QStringLiteral("Step away for a minute. I'll keep your seat warm.");
const QString readyLine = QStringLiteral("Ready to focus?");

StreakCheer milestone() { return StreakCheer(StreakCheers::Milestone{3}); }

class FocusBreakTest : public FocusFixture {
public:  // the case tables' steps reach in
    // A fresh controller over fresh fakes; the bubble of an earlier case leaves the stage first.
    FocusController& fresh(InputIdleTime* idle = nullptr) {
        // The order matters: the bubble is withdrawn while its controller still exists, and the
        // controller goes before the fakes it was built on are emptied.
        if (focus) focus->bubble().withdraw();
        focus.reset();
        // Lets a minute pass on the bubbles' clock, so that delays left by the withdrawn bubble
        // run out before the next case starts.
        clock.advance(60);
        // Forgets the old controller's timers, since oneShot() would otherwise find a 12 s or 24 s
        // timer of an earlier case.
        timers.made.clear();
        sounds.clear();
        notifications.messages.clear();
        reminders.cat.cues.clear();
        reminders.history.events.clear();
        // No streak from an earlier case, so no cheer of its own.
        history.stored.clear();
        setPreferences([](AppPreferences& p) { p.focusStreak = FocusStreakRecord{}; });
        // Every case starts at the same moment of the day, however far earlier ones moved the wall
        // clock.
        wall.set(morning());
        return build(idle);
    }
    // Only `kind` is due for a break, or no kind at all.
    void pairOnly(std::optional<ReminderKind> kind) {
        // An empty optional equals no kind, so `kind == k` switches every reminder off for
        // std::nullopt and leaves exactly one on otherwise.
        setPreferences([kind](AppPreferences& p) {
            for (const ReminderKind k : ReminderKinds::allCases) {
                ReminderTypeSettings settings = p.reminders[k];
                settings.enabled = kind == k;
                p.reminders.set(k, settings);
            }
        });
    }
    // Runs one focus of 25 minutes, 1500 s, to its end, which puts the controller in the break
    // with its announcement already made.
    void runFocusToBreak() {
        focus->start();
        tickAfter(25 * 60);
    }
    // Goes through the break into the ready phase. The sounds are emptied between the two, so what
    // a test finds afterwards came from the end of the break and not from its start.
    void runToReady() {
        runFocusToBreak();
        sounds.clear();
        focus->skipBreak();
    }

    bool holding() const { return reminders.snapshot().isHolding; }
    // The coordinator's batches: each hold event the controller sends is one.
    int batches() const { return reminders.changes; }

    // Null while no bubble is on screen, which includes one that is still queued behind another on
    // the stage.
    QWidget* bubbleWindow() const { return focus->bubble().panel() ? focus->bubble().panel()->window() : nullptr; }
    // The words of the bubble on screen, as it gave them to screen readers; empty without one.
    QString bubbleText() const {
        // The announcer keeps what earlier bubbles said, so the panel is checked first; otherwise
        // a closed bubble's words would be taken for a bubble on screen.
        if (!focus->bubble().panel() || announcer.said.empty()) return {};
        return announcer.said.back().text;
    }
    std::vector<QString> bubbleButtons() const {
        std::vector<QString> titles;
        for (QAbstractButton* b : buttonsIn<QAbstractButton>(bubbleWindow())) titles.push_back(b->text());
        return titles;
    }
    // Returns false when no such button is on screen, so callers check the result to prove that
    // the bubble was really there to answer.
    bool press(const QString& title) {
        QAbstractButton* b = buttonTitled(bubbleWindow(), title);
        if (!b) return false;
        b->click();
        return true;
    }
    // A reminder bubble of another presenter on the stage, so focus bubbles wait behind it.
    void occupyStage() { stage.request(BubbleKind::reminder, &reminderOwner, [] {}, [] {}); }
    // Ends the reminder's turn and then passes the gap the stage leaves between two bubbles, with
    // 0.1 s to spare, so that a queued bubble has had its chance to show.
    void freeStage() {
        stage.closed(&reminderOwner);
        clock.advance(BubbleStage::closeGap + 0.1);
    }

    // The bubbles' clock, for the steps of the tables.
    FakeBubbleDelay& bubbleClock() { return clock; }

    // Only its address matters: it identifies the owner of the reminder bubble to the stage, and
    // must be the same in request() and closed().
    int reminderOwner = 0;
};

// One cheer is earned during each focus, and the table then follows it: it is used up by whatever
// marks the break, and kept only when a reminder bubble silences the announcement. The hold
// outlasts the start of the break only where a break bubble is shown; in the other rows it is
// released at once and no fallback timer exists.
TEST_F(FocusBreakTest, TheBreakIsAnnouncedAndTheHoldKeptAsTheTableSays) {
    struct Case {
        const char* rule;
        std::optional<ReminderKind> habit;
        bool hidden;
        bool reminderUp;
        bool notificationsOn;
        QString bubble;  // empty: none
        std::vector<QString> buttons;
        std::size_t posted;
        std::optional<MessageButtons> postedButtons;
        bool stillHeld;          // after the break began
        double fallback;         // the hold's fallback timer; 0: none
        bool sound;
        bool waitsForTheBreak;   // the cat shows that a reminder waits
        std::size_t cheersLeft;  // one cheer was waiting
        NotificationAuthorization authorization = NotificationAuthorization::authorized;
    };
    const Case cases[] = {
        {"no habit: Dismiss, held until it closes or 12 s", std::nullopt, false, false, true,
         breakTime + QLatin1Char(' ') + LineVoice().apply(text(milestone())), {QStringLiteral("Dismiss")}, 0,
         std::nullopt, true, 12, true, false, 0},
        {"stand paired: Doing it and Later, the cat waits, 24 s", ReminderKind::stand, false, false, true,
         standBreak + QLatin1Char(' ') + LineVoice().apply(text(milestone())),
         {QStringLiteral("Doing it"), QStringLiteral("Later")}, 0, std::nullopt, true, 24, true, true, 0},
        {"a reminder bubble on screen: nothing said, no sound, released at once, the cheer kept",
         ReminderKind::stand, false, true, true, {}, {}, 0, std::nullopt, false, 0, false, false, 1},
        {"hidden and authorized with a habit: Doing it and Later, released at once", ReminderKind::stand, true, false,
         true, {}, {}, 1, MessageButtons::doneLater, false, 0, true, false, 0},
        {"hidden and authorized without a habit: no buttons, released at once", std::nullopt, true, false, true, {},
         {}, 1, std::nullopt, false, 0, true, false, 0},
        {"hidden with notifications off: nothing shown, released at once, the sound plays", ReminderKind::water, true,
         false, false, {}, {}, 0, std::nullopt, false, 0, true, false, 0},
        {"hidden without a notification service: the same", ReminderKind::water, true, false, true, {}, {}, 0,
         std::nullopt, false, 0, true, false, 0, NotificationAuthorization::unavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        pairOnly(c.habit);
        setPreferences([&](AppPreferences& p) { p.reminders.notificationsEnabled = c.notificationsOn; });
        cat.hidden = c.hidden;
        // Tells the controller that a reminder is on screen, which makes it say nothing at all.
        // This differs from occupyStage(), where the controller does ask for its bubble and the
        // stage makes it wait.
        reminderBubbleUp = c.reminderUp;
        notifications.current = c.authorization;
        fresh();
        focus->start();
        EXPECT_TRUE(holding()) << "a focus holds the reminders";
        focus->earnHealthyBreak(ReminderKind::water, {milestone()});
        // Drops the sounds of the start and of the cheer, so that `sound` speaks of the break
        // alone.
        sounds.clear();
        tickAfter(25 * 60);
        ASSERT_EQ(focus->phase(), FocusPhase::shortBreak);

        EXPECT_EQ(bubbleText(), c.bubble);
        EXPECT_EQ(bubbleButtons(), c.buttons);
        // Has to stop the case on a mismatch, because the lines below index the first message.
        ASSERT_EQ(notifications.messages.size(), c.posted);
        if (c.posted) {
            EXPECT_EQ(notifications.messages[0].id, QStringLiteral("focus"));
            EXPECT_EQ(notifications.messages[0].title, QStringLiteral("Mewtide"));
            EXPECT_TRUE(notifications.messages[0].body.startsWith(QStringLiteral("Break time! Nice focus.")));
            EXPECT_EQ(notifications.messages[0].buttons, c.postedButtons);
            // A notification without buttons must not carry an action either: `onPrimary` is set
            // exactly when buttons are expected.
            EXPECT_EQ(bool(notifications.messages[0].onPrimary), c.postedButtons.has_value());
        }
        EXPECT_EQ(holding(), c.stillHeld);
        EXPECT_EQ(focus->isHoldDeferred(), c.stillHeld);
        // Looks for a timer of exactly the row's length: 12 s for the plain bubble, 24 s for the
        // one with a habit. The check on both lengths below then proves that rows with 0 left
        // neither behind.
        const FakeTimer* fallback = c.fallback > 0 ? oneShot(c.fallback) : nullptr;
        EXPECT_EQ(fallback != nullptr, c.fallback > 0);
        EXPECT_EQ(oneShot(12) || oneShot(24), c.fallback > 0) << "no fallback once released";
        EXPECT_EQ(!sounds.empty(), c.sound);
        EXPECT_EQ(!reminders.cat.cues.empty(), c.waitsForTheBreak);
        EXPECT_EQ(focus->pendingCheers().size(), c.cheersLeft);
        EXPECT_NE(oneShot(TakeTheBreak::checkAfter), nullptr) << "the check a minute in, whatever was said";
    }
}

// Three things can end the hold: the bubble closing, the fallback timer, and the end of the break.
// `first` brings one of them about and must release the hold in a single batch; `then` tries
// another and must add none, so the difference stays at 1.
TEST_F(FocusBreakTest, TheHoldEndsOnceAtWhicheverComesFirst) {
    struct Case {
        const char* rule;
        bool heldBack;  // a reminder bubble of the stage keeps the break bubble waiting
        std::function<void(FocusBreakTest&)> first;
        std::function<void(FocusBreakTest&)> then;
    };
    const Case cases[] = {
        {"the bubble's close, then the fallback's moment", false,
         [](FocusBreakTest& t) { EXPECT_TRUE(t.press(QStringLiteral("Dismiss"))); },
         [](FocusBreakTest& t) { EXPECT_FALSE(t.fireOneShot(12)) << "the fallback went with the hold"; }},
        {"the bubble's own end after 8 s", false, [](FocusBreakTest& t) { t.bubbleClock().advance(8.5); },
         [](FocusBreakTest& t) { EXPECT_FALSE(t.fireOneShot(12)); }},
        {"a bubble the stage holds back: the fallback at 12 s, then the late bubble's close", true,
         [](FocusBreakTest& t) { EXPECT_TRUE(t.fireOneShot(12)); },
         [](FocusBreakTest& t) {
             // The fallback has ended the hold but not the break, so the queued bubble still
             // appears when the stage is free. Closing it must not send a second release.
             t.freeStage();
             EXPECT_TRUE(t.press(QStringLiteral("Dismiss"))) << "still the same break: it shows";
         }},
        {"the break ends with the bubble open, which closes later", false,
         [](FocusBreakTest& t) { t.focus->skipBreak(); },
         [](FocusBreakTest& t) { EXPECT_TRUE(t.press(QStringLiteral("Dismiss"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        pairOnly(std::nullopt);
        fresh();
        if (c.heldBack) occupyStage();
        runFocusToBreak();
        ASSERT_TRUE(holding());
        EXPECT_EQ(focus->bubble().panel() == nullptr, c.heldBack);
        // Counted once the break is on, so the batch that began the hold at the start of the focus
        // is left out.
        const int before = batches();
        c.first(*this);
        EXPECT_FALSE(holding());
        EXPECT_EQ(batches() - before, 1);
        c.then(*this);
        EXPECT_FALSE(holding());
        EXPECT_EQ(batches() - before, 1) << "released once";
    }
}

// A stop sends exactly one hold event in each row, even in ready, where the hold is already over.
// Quitting sends none and leaves the reminders held. Both must still clear the bubble, the
// deferred hold, the fallback timer and the check a minute in.
TEST_F(FocusBreakTest, AStopEndsTheHoldUnlessTheProgramQuits) {
    struct Case {
        const char* rule;
        std::function<void(FocusBreakTest&)> arrange;
        bool quit;
        int holdEvents;
        bool stillHeld;
    };
    const Case cases[] = {
        {"a stop in focus", [](FocusBreakTest& t) { t.focus->start(); }, false, 1, false},
        {"a stop during the break, its bubble open", [](FocusBreakTest& t) { t.runFocusToBreak(); }, false, 1, false},
        {"a stop in ready, though nothing is held", [](FocusBreakTest& t) { t.runToReady(); }, false, 1, false},
        {"quitting in focus: left to the coordinator's own stop", [](FocusBreakTest& t) { t.focus->start(); }, true, 0,
         true},
        {"quitting with the break bubble open: the same", [](FocusBreakTest& t) { t.runFocusToBreak(); }, true, 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        pairOnly(std::nullopt);
        fresh();
        c.arrange(*this);
        const int before = batches();
        if (c.quit)
            focus->appWillQuit();
        else
            focus->stop();
        EXPECT_EQ(focus->phase(), FocusPhase::idle);
        EXPECT_EQ(batches() - before, c.holdEvents);
        EXPECT_EQ(holding(), c.stillHeld);
        EXPECT_EQ(focus->bubble().panel(), nullptr);
        EXPECT_FALSE(focus->isHoldDeferred());
        EXPECT_EQ(oneShot(12), nullptr);
        EXPECT_EQ(oneShot(TakeTheBreak::checkAfter), nullptr);
    }
}

// Both answers close the bubble, but only one counts as the habit done. "Later" calls
// onPutOffBreak and records nothing, while "Doing it" writes one completed stand event to the
// reminder history.
TEST_F(FocusBreakTest, TheBreakBubblesAnswers) {
    pairOnly(ReminderKind::stand);
    int putOff = 0;
    fresh();
    focus->onPutOffBreak = [&] { ++putOff; };
    runFocusToBreak();
    ASSERT_TRUE(press(QStringLiteral("Later")));
    EXPECT_EQ(putOff, 1);
    EXPECT_FALSE(holding()) << "the bubble went";
    EXPECT_TRUE(reminders.history.events.empty());

    // Makes a new controller, so the onPutOffBreak callback set above is gone with the old one,
    // and the history is empty again.
    fresh();
    runFocusToBreak();
    ASSERT_TRUE(press(QStringLiteral("Doing it")));
    ASSERT_EQ(reminders.history.events.size(), 1u);
    EXPECT_EQ(reminders.history.events[0].kind, ReminderKind::stand);
    EXPECT_EQ(reminders.history.events[0].action, ReminderAction::completed);
}

// The steps share one controller and build on each other, so their order matters. `begun` and
// `ended` are running totals: pausing and resuming takes them from 1 and 0 to 2 and 1, and after
// the final stop both stand at 3. The totals catch a nap that is ended and begun again within one
// step, which `napping` alone would miss.
TEST_F(FocusBreakTest, TheCatNapsThroughAFocusOnly) {
    fresh();
    struct Step {
        const char* rule;
        std::function<void(FocusBreakTest&)> act;
        bool napping;
        int begun;
        int ended;
    };
    const Step steps[] = {
        {"a focus starts: the cat lies down", [](FocusBreakTest& t) { t.focus->start(); }, true, 1, 0},
        {"away: the presence pause leaves the nap",
         [](FocusBreakTest& t) {
             // Sleep pauses the session as being away, which is not a pause by the user: the
             // totals must stay at 1 and 0 here and on waking.
             Q_EMIT t.session.willSleep();
             ASSERT_TRUE(t.focus->isAwayPaused());
         },
         true, 1, 0},
        {"back", [](FocusBreakTest& t) { Q_EMIT t.session.didWake(); }, true, 1, 0},
        {"a user pause wakes it", [](FocusBreakTest& t) { t.focus->pauseOrResume(); }, false, 1, 1},
        {"resumed: down again", [](FocusBreakTest& t) { t.focus->pauseOrResume(); }, true, 2, 1},
        {"the break wakes it", [](FocusBreakTest& t) { t.tickAfter(25 * 60); }, false, 2, 2},
        {"the next focus", [](FocusBreakTest& t) {
             t.focus->skipBreak();
             t.focus->start();
         }, true, 3, 2},
        {"a stop wakes it", [](FocusBreakTest& t) { t.focus->stop(); }, false, 3, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.rule);
        s.act(*this);
        EXPECT_EQ(cat.napping, s.napping);
        EXPECT_EQ(cat.napsBegun, s.begun);
        EXPECT_EQ(cat.napsEnded, s.ended);
    }
}

// The idle time is asked for first and answered later, so a row can change things at two points:
// `before` acts ahead of the question, `whileAsking` between question and answer. An answer counts
// only if it shows recent input and still belongs to the same break with no reminder up.
TEST_F(FocusBreakTest, TakeTheBreakAMinuteInAsksOnlyAUserStillAtWork) {
    // Every ordered comparison with NaN is false, so a limit check written the wrong way round
    // would let it pass as a user at work. The row guards against that.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* rule;
        std::optional<double> idle;
        std::function<void(FocusBreakTest&)> before;  // just before the check's moment
        std::function<void(FocusBreakTest&)> whileAsking;  // before the answer comes
        bool asked;
        QString bubble;
        std::size_t posted;
        bool chime;
    };
    const auto nothing = [](FocusBreakTest&) {};
    const Case cases[] = {
        {"still typing (idle 3 s): the bubble and the chime", 3.0, nothing, nothing, true, stepAway, 0, true},
        {"away from the keys (idle 30 s): nothing", 30.0, nothing, nothing, true, {}, 0, false},
        {"no reading: nothing", std::nullopt, nothing, nothing, true, {}, 0, false},
        {"a reading that is not a number: nothing", nan, nothing, nothing, true, {}, 0, false},
        {"a negative reading: nothing", -1.0, nothing, nothing, true, {}, 0, false},
        {"a reminder bubble on screen: not even asked", 3.0, [](FocusBreakTest& t) { t.reminderBubbleUp = true; },
         nothing, false, {}, 0, false},
        {"the cat hidden: not asked", 3.0, [](FocusBreakTest& t) { t.cat.hidden = true; }, nothing, false, {}, 0,
         false},
        {"the cat on another desktop: a notification without buttons", 3.0,
         [](FocusBreakTest& t) { t.cat.outOfView = true; }, nothing, true, {}, 1, true},
        {"the break skipped: no check left, only the ready bubble", 3.0,
         [](FocusBreakTest& t) { t.focus->skipBreak(); }, nothing, false, readyLine, 0, false},
        {"the answer comes after the break was skipped: only the ready bubble", 3.0, nothing,
         [](FocusBreakTest& t) { t.focus->skipBreak(); }, true, readyLine, 0, false},
        {"the answer comes after the next break began: nothing", 3.0, nothing,
         [](FocusBreakTest& t) {
             // Brings the controller back into a short break, so the phase alone looks right when
             // the answer arrives. It must still be dropped, since it was asked for the break
             // before.
             t.focus->skipBreak();
             t.focus->start();
             t.tickAfter(25 * 60);
             t.bubbleClock().advance(30);  // the new break's bubble has gone
         },
         true, {}, 0, false},
        {"a reminder bubble came up meanwhile: nothing", 3.0, nothing,
         [](FocusBreakTest& t) { t.reminderBubbleUp = true; }, true, {}, 0, false},
    };
    setPreferences([](AppPreferences& p) { p.reminders.notificationsEnabled = true; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        pairOnly(std::nullopt);
        // The rows set these flags from their own steps, so they are put back before the next
        // controller runs its focus.
        cat.hidden = cat.outOfView = false;
        reminderBubbleUp = false;
        DeferredIdleTime idle;
        fresh(&idle);
        runFocusToBreak();
        idle.asked.clear();  // the presence pause's questions during the focus
        // Moves only the bubbles' clock. The check is a fake timer and does not fire by this; it
        // is fired by hand below.
        clock.advance(TakeTheBreak::checkAfter);  // the break bubble has gone
        notifications.messages.clear();
        c.before(*this);
        sounds.clear();
        // Skipping the break removes this timer, so in that row there is nothing to fire and the
        // idle time is never asked for.
        if (FakeTimer* check = oneShot(TakeTheBreak::checkAfter)) {
            wall.advance(TakeTheBreak::checkAfter);
            check->fire();
        }
        EXPECT_EQ(!idle.asked.empty(), c.asked);
        c.whileAsking(*this);
        // Emptied again because `whileAsking` may have skipped the break, and the ready bubble
        // plays a chime of its own. Only what the answer causes is judged below.
        sounds.clear();
        notifications.messages.clear();
        idle.answer(c.idle);
        EXPECT_EQ(bubbleText(), c.bubble);
        if (c.bubble == stepAway) {
            EXPECT_EQ(bubbleButtons(), std::vector<QString>{QStringLiteral("Thanks!")});
            // 7.9 s is just short of the 8 s on screen and 8.4 s just past it, so the two checks
            // pin the length from both sides.
            clock.advance(7.9);
            EXPECT_NE(focus->bubble().panel(), nullptr) << "8 s on screen";
            clock.advance(0.5);
            EXPECT_EQ(focus->bubble().panel(), nullptr);
        }
        ASSERT_EQ(notifications.messages.size(), c.posted);
        if (c.posted) {
            EXPECT_EQ(notifications.messages[0].body, stepAway);
            EXPECT_FALSE(notifications.messages[0].buttons.has_value());
        }
        // The whole list is compared, so a row with a chime also fails if a second sound plays
        // beside it.
        EXPECT_EQ(sounds == std::vector<SoundChoice>{store().preferences().soundChoices.focusChime}, c.chime);
    }
}

// The ready bubble plays one sound, not two: the cheer's own when a cheer is spoken and cheer
// sounds are on, the focus chime otherwise. With a reminder on screen neither plays, and the cheer
// stays for a later occasion.
TEST_F(FocusBreakTest, TheReadyBubbleCarriesAWaitingCheerAndItsSound) {
    struct Case {
        const char* rule;
        bool cheerWaiting;
        bool cheerSound;
        bool reminderUp;
        QString bubble;
        bool cheerPlays;
        bool chimePlays;
        std::size_t cheersLeft;
    };
    const QString cheered = LineVoice().apply(text(milestone())) + QLatin1Char(' ') + readyLine;
    const Case cases[] = {
        {"a cheer waits: the cheer, a space, then the question, with the cheer's sound", true, true, false, cheered,
         true, false, 0},
        {"cheer sounds off: the chime instead", true, false, false, cheered, false, true, 0},
        {"nothing waits: the question and the chime", false, true, false, readyLine, false, true, 0},
        {"a reminder bubble on screen: nothing said, no sound, the cheer kept", true, true, true, {}, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        pairOnly(std::nullopt);
        setPreferences([&](AppPreferences& p) { p.cheerSound = c.cheerSound; });
        reminderBubbleUp = false;
        fresh();
        runFocusToBreak();
        // The break bubble goes first and the cheer is earned only afterwards; earned during the
        // focus, it would have been spoken with the break and not be waiting for ready.
        EXPECT_TRUE(press(QStringLiteral("Dismiss")));
        if (c.cheerWaiting) focus->earnHealthyBreak(ReminderKind::water, {milestone()});
        // Set only now, because the break bubble had to appear in order to be dismissed.
        reminderBubbleUp = c.reminderUp;
        sounds.clear();
        focus->skipBreak();
        EXPECT_EQ(bubbleText(), c.bubble);
        if (!c.bubble.isEmpty()) {
            EXPECT_EQ(bubbleButtons(), (std::vector<QString>{QStringLiteral("Start"), QStringLiteral("Not now")}));
        }
        const SoundChoices choices = store().preferences().soundChoices;
        EXPECT_EQ(std::ranges::count(sounds, choices.cheer), c.cheerPlays ? 1 : 0);
        EXPECT_EQ(std::ranges::count(sounds, choices.focusChime), c.chimePlays ? 1 : 0);
        EXPECT_EQ(focus->pendingCheers().size(), c.cheersLeft);
    }

    // The last row left this on, and with it no ready bubble would show.
    reminderBubbleUp = false;
    fresh();
    runToReady();
    clock.advance(29);
    ASSERT_TRUE(press(QStringLiteral("Start"))) << "30 s on screen";
    EXPECT_EQ(focus->phase(), FocusPhase::focus);
    EXPECT_EQ(focus->timer().completedInCycle(), 1) << "the next focus of the cycle";
}

TEST_F(FocusBreakTest, AHiddenCatsReadyNotificationStartsWhatThePhaseThenAllows) {
    pairOnly(std::nullopt);
    setPreferences([](AppPreferences& p) { p.reminders.notificationsEnabled = true; });
    cat.hidden = true;
    fresh();
    runToReady();
    ASSERT_EQ(notifications.messages.size(), 2u) << "the break, then ready";
    // A copy, so the message and its action stay valid even if the controller posts more and the
    // vector moves its elements.
    const auto ready = notifications.messages[1];
    EXPECT_EQ(ready.body, readyLine);
    EXPECT_EQ(ready.buttons, MessageButtons::startNotNow);
    ASSERT_TRUE(ready.onPrimary);
    ready.onPrimary();
    EXPECT_EQ(focus->phase(), FocusPhase::focus);
    // Taken right after the start, this is the full focus. A minute later less is left; if the
    // second answer restarted the focus, the value would be back at the full length and the last
    // check would fail.
    const double remaining = focus->remaining();
    tickAfter(60);
    ready.onPrimary();  // answered again, during the focus
    EXPECT_EQ(focus->phase(), FocusPhase::focus);
    EXPECT_LT(focus->remaining(), remaining) << "the running focus goes on";
}

// Each row queues a focus bubble behind the reminder, moves the session on, and then frees the
// stage. The queued bubble may show only if its phase is still the current one; once the break is
// over it must vanish even when no other bubble replaces it.
TEST_F(FocusBreakTest, ABubbleHeldBackNeverShowsOnceItsPhaseIsOver) {
    struct Case {
        const char* rule;
        std::function<void(FocusBreakTest&)> arrange;  // a bubble of the focus waits behind the reminder
        std::function<void(FocusBreakTest&)> moveOn;
        QString shows;  // what shows once the reminder has gone; empty: nothing
    };
    const Case cases[] = {
        {"a break bubble, and the next focus started", [](FocusBreakTest& t) { t.runFocusToBreak(); },
         [](FocusBreakTest& t) {
             t.focus->skipBreak();
             t.focus->start();
         },
         {}},
        {"a break bubble, and the focus stopped", [](FocusBreakTest& t) { t.runFocusToBreak(); },
         [](FocusBreakTest& t) { t.focus->stop(); }, {}},
        {"a break bubble, and the break over: ready takes its place", [](FocusBreakTest& t) { t.runFocusToBreak(); },
         [](FocusBreakTest& t) { t.focus->skipBreak(); }, readyLine},
        {"a ready bubble, and the next focus started", [](FocusBreakTest& t) { t.runToReady(); },
         [](FocusBreakTest& t) { t.focus->start(); }, {}},
        {"a break bubble, and the break over while the reminder is still up (no ready bubble then)",
         [](FocusBreakTest& t) { t.runFocusToBreak(); },
         [](FocusBreakTest& t) {
             // The flag is up only while the break is skipped, so the controller asks for no ready
             // bubble. Nothing takes the break bubble's place in the queue, and it has to be
             // dropped for its own sake.
             t.reminderBubbleUp = true;
             t.focus->skipBreak();
             t.reminderBubbleUp = false;
         },
         {}},
        {"a break bubble the reminder took the place of, and the break over meanwhile",
         [](FocusBreakTest& t) {
             // The loop has already occupied the stage, so it is freed first. The break bubble
             // then really shows before the reminder pushes it back into the queue.
             t.freeStage();
             t.runFocusToBreak();
             ASSERT_NE(t.focus->bubble().panel(), nullptr);
             t.occupyStage();  // the break bubble goes back to the queue
         },
         [](FocusBreakTest& t) {
             t.reminderBubbleUp = true;
             t.focus->skipBreak();
             t.reminderBubbleUp = false;
         },
         {}},
        {"a break bubble with the break still on: it shows", [](FocusBreakTest& t) { t.runFocusToBreak(); },
         [](FocusBreakTest&) {}, breakTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        pairOnly(std::nullopt);
        fresh();
        occupyStage();
        c.arrange(*this);
        ASSERT_EQ(focus->bubble().panel(), nullptr);
        c.moveOn(*this);
        freeStage();
        EXPECT_EQ(bubbleText(), c.shows);
        if (c.shows.isEmpty()) {
            // No bubble on screen is not enough: an outdated request that still owned the stage
            // would block those after it.
            EXPECT_EQ(stage.currentOwner(), nullptr);
        }
    }
}

}  // namespace
