/*
 * Drives ReminderCoordinator through a harness of fakes and checks what it shows, records and
 * arms. Events from timers, answers, settings and system signals enter its queue, a drain feeds
 * them to the scheduler, and the outcome appears as a bubble, notification or menu entry, as a
 * history event and as a newly armed wakeup timer. Time moves only when a test moves the clock or
 * fires a fake timer, so each step can be checked on its own. Hooks are set between build() and
 * start(), and fakes and settings that decide the first showing are prepared before the reminder
 * falls due.
 */
#include "Reminders/ReminderCoordinator.h"

#include "Reminders/AccessibilityTexts.h"
#include "Reminders/CoordinatorHarness.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// In seconds. It is the time from start, or from a restart of the intervals, to the next water
// reminder, and also the time a posted notification stays unanswered before the wakeup is due.
constexpr double waterInterval = 1800;

// Gives each test its own harness. Tests that walk through a table of cases create a further
// harness per case, so that no clock, history or active reminder carries over from one case to the
// next.
class ReminderCoordinatorTest : public ::testing::Test {
protected:
    CoordinatorHarness h;

    // The cat out of view and notifications on: the usual way on a desktop without the cat.
    void notificationsOn() {
        h.cat.hidden = true;
        h.setPreferences([](AppPreferences& p) { p.reminders.notificationsEnabled = true; });
    }
    // Needs an active reminder, as the optional is read without a check. It returns a copy, so the
    // id can still be used after an answer has cleared the active reminder.
    ReminderOccurrence active() const { return *h.snapshot().active; }
    // Needs at least one recorded event. The reference points into the history's list, so do not
    // keep it across a step that records something more.
    const ReminderEvent& lastEvent() const { return h.history.events.back(); }
};

// --- queue and re-entrancy -------------------------------------------------------------------

TEST_F(ReminderCoordinatorTest, AnEventSentFromInsideABatchIsHandledInTheSameDrain) {
    h.cat.hidden = true;  // notifications off: the showing is reported from inside present
    h.start();
    // Taken after start, so that only the batch of the due reminder is counted.
    const int before = h.changes;
    h.runToFirstReminder();
    EXPECT_EQ(h.changes, before + 1) << "one drain, one onChange at its end";
    EXPECT_TRUE(h.snapshot().activeIsPresented) << "the report made inside the batch was handled by it";
    EXPECT_TRUE(h.coordinator->isPresentedMenuOnly());
    ASSERT_FALSE(h.history.events.empty());
    EXPECT_EQ(lastEvent().action, ReminderAction::presented);
}

TEST_F(ReminderCoordinatorTest, ADrainCalledDuringABatchReturnsAtOnceAndLeavesTheQueueToIt) {
    notificationsOn();
    h.start();
    h.runToFirstReminder();
    const auto occurrence = active();

    std::vector<int> changesInside;
    std::vector<bool> activeInside;
    // The done answer opens a batch, and this hook runs in the middle of it. It queues a skip for
    // the same occurrence and calls drain() again. The inner call must return without an onChange,
    // and the outer drain then takes the skip itself, which is why the count rises by one and not
    // by two.
    h.coordinator->onCompleted = [&](const ReminderEvent&) {
        // Inside the batch: a nested drain must not run the queue now.
        h.coordinator->enqueue(SchedulerEvent::skipped(occurrence.id, ReminderEventSource::menu));
        h.coordinator->drain();
        changesInside.push_back(h.changes);
        activeInside.push_back(h.snapshot().active.has_value());
    };
    const int before = h.changes;
    h.notifications.answer(ReminderUserAction::done, occurrence.id);
    ASSERT_EQ(changesInside.size(), 1u);
    EXPECT_EQ(changesInside[0], before) << "the nested drain returned without finishing a batch";
    EXPECT_EQ(h.changes, before + 1);
    // The skip, handled after the done, finds the occurrence resolved and is ignored.
    EXPECT_TRUE(h.history.withAction(ReminderAction::skipped).empty());
    EXPECT_EQ(h.history.withAction(ReminderAction::completed).size(), 1u);
}

// --- timers ----------------------------------------------------------------------------------

TEST_F(ReminderCoordinatorTest, TheWakeupTimerIsArmedAtLeastAQuarterSecondAheadWithBoundedTolerance) {
    // The interval is the time until the due moment but at least 0.25 s, and the tolerance is a
    // tenth of it but at most 5 s. For 200 s a tenth would be 20, so 5 is used; for 30 s it is 3;
    // for a moment 40 s ago the interval is 0.25 and the tolerance 0.025.
    h.start();
    ASSERT_NE(h.wakeup(), nullptr);
    EXPECT_FALSE(h.wakeup()->repeats);
    EXPECT_DOUBLE_EQ(h.wakeup()->interval, waterInterval) << "the first reminder, half an hour after launch";

    struct Case {
        const char* rule;
        double secondsBeforeDue;
        double interval;
        double tolerance;
    };
    const Case cases[] = {
        {"200 s ahead: 10 % would be 20 s, capped at 5 s", 200, 200, 5},
        {"30 s ahead: 10 %", 30, 30, 3},
        {"a moment in the past: a quarter second", -40, 0.25, 0.025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Moves the clock without firing a timer. The empty drain sends no tick, so even 40 s past
        // its time the water reminder is still waiting and its due moment is what the timer is
        // armed for.
        h.clock.set(CoordinatorHarness::morning() + waterInterval - c.secondsBeforeDue);
        h.coordinator->drain();  // nothing queued: only re-arms
        EXPECT_TRUE(h.wakeup()->active);
        EXPECT_NEAR(h.wakeup()->interval, c.interval, 1e-9);
        EXPECT_NEAR(h.wakeup()->tolerance, c.tolerance, 1e-9);
    }
}

// The coordinator compares how far the wall clock and the uptime have moved, and treats a
// difference of more than 120 s in either direction as a clock change. With +180 the wall clock
// stands 280 s after the start and water is due 1800 s after that; with exactly 120 the old due
// time stays.
TEST_F(ReminderCoordinatorTest, AWallClockDivergingFromUptimeResetsTheIntervals) {
    struct Case {
        const char* rule;
        double wallJump;
        bool resets;
    };
    const Case cases[] = {
        {"three minutes forward", 180, true},
        {"three minutes back", -180, true},
        {"exactly 120 s is still a tick", 120, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        CoordinatorHarness fresh;
        fresh.start();
        // Moves both clocks alike; the next line then moves the wall clock alone, so the jump is
        // the whole difference between them.
        fresh.advance(100);
        fresh.wall += c.wallJump;
        ASSERT_TRUE(fresh.wakeup()->fire());
        const Date due = fresh.snapshot().dueTimes.at(ReminderKind::water);
        if (c.resets)
            EXPECT_EQ(due, fresh.clock.now() + waterInterval) << "clockChanged restarts every interval";
        else
            EXPECT_EQ(due, CoordinatorHarness::morning() + waterInterval) << "a tick changes nothing";
    }
}

TEST_F(ReminderCoordinatorTest, NothingRunsBeforeStartOrAfterStop) {
    h.build();
    h.coordinator->doNow(ReminderKind::water);
    EXPECT_TRUE(h.timers.made.empty()) << "an inert coordinator arms no timer";

    h.coordinator->start();
    ASSERT_NE(h.wakeup(), nullptr);
    // A copy, compared after stop() to show that a later change of the water interval no longer
    // arrives.
    const auto intervalsBefore = h.coordinator->scheduler().settings();
    h.coordinator->stop();
    EXPECT_EQ(h.wakeup(), nullptr);
    EXPECT_EQ(h.idlePoll(), nullptr);
    EXPECT_EQ(h.notifications.removeAllCount, 2) << "at start and at stop";
    EXPECT_FALSE(h.cat.onVisibilityChanged);
    EXPECT_FALSE(h.notifications.onAction);
    EXPECT_FALSE(h.bubble.onAction);

    // No observer is left: settings, sleep and lock no longer reach the scheduler.
    h.setPreferences([](AppPreferences& p) { p.reminders.water.intervalMinutes = 90; });
    EXPECT_EQ(h.coordinator->scheduler().settings(), intervalsBefore);
    // The session is made to agree with the lock claim, so a claim that still reached the
    // coordinator would be accepted. The flag staying false therefore shows that nobody is
    // listening.
    h.session.locked = true;
    Q_EMIT h.session.willSleep();
    Q_EMIT h.session.screenLockClaimed(true);
    EXPECT_FALSE(h.coordinator->isAsleep());
    EXPECT_FALSE(h.coordinator->isScreenLocked());
}

// --- presentation ----------------------------------------------------------------------------

TEST_F(ReminderCoordinatorTest, WithTheCatOutOfViewTheReminderGoesOutAsANotificationWhenAllowed) {
    struct Case {
        const char* rule;
        bool notificationsEnabled;
        NotificationAuthorization authorization;
        bool postSucceeds;
        bool anotherSpace;  // the cat is not hidden, only on another desktop
        std::size_t posts;
        PresentationChoice choice;
        double timeout;  // a notification gets a full interval, a menu showing the bubble's 30 s
    };
    const Case cases[] = {
        {"allowed and posted", true, NotificationAuthorization::authorized, true, false, 1,
         PresentationChoice::notification, waterInterval},
        {"allowed but the post failed: the menu", true, NotificationAuthorization::authorized, false, false, 1,
         PresentationChoice::menuOnly, 30},
        {"notifications off: the menu", false, NotificationAuthorization::authorized, true, false, 0,
         PresentationChoice::menuOnly, 30},
        {"no notification service: the menu", true, NotificationAuthorization::unavailable, true, false, 0,
         PresentationChoice::menuOnly, 30},
        {"cat on another desktop counts as out of view", true, NotificationAuthorization::authorized, true, true, 1,
         PresentationChoice::notification, waterInterval},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        CoordinatorHarness fresh;
        fresh.cat.hidden = !c.anotherSpace;
        fresh.cat.onAnotherSpace = c.anotherSpace;
        fresh.notifications.current = c.authorization;
        // Sets the result that the fake reports for a post straight away. With false the
        // coordinator has to fall back to the menu within the same run.
        fresh.notifications.answerAtOnce = c.postSucceeds;
        fresh.setPreferences([&](AppPreferences& p) { p.reminders.notificationsEnabled = c.notificationsEnabled; });
        fresh.start();
        // Start may ask for the permission too, so the count is taken here and only the request
        // made for this showing is compared.
        const int refreshes = fresh.notifications.refreshes;
        fresh.runToFirstReminder();

        EXPECT_EQ(fresh.notifications.refreshes, refreshes + 1) << "the permission is asked afresh";
        EXPECT_EQ(fresh.notifications.posts.size(), c.posts);
        EXPECT_EQ(fresh.coordinator->activeChoice(), c.choice);
        EXPECT_EQ(fresh.coordinator->isPresentedMenuOnly(), c.choice == PresentationChoice::menuOnly);
        EXPECT_TRUE(fresh.snapshot().activeIsPresented);
        // The wakeup now stands for the end of the showing, not for the next reminder: 1800 s for
        // a notification, 30 s for the menu.
        EXPECT_DOUBLE_EQ(fresh.wakeup()->interval, c.timeout);
        EXPECT_TRUE(fresh.cat.cues.empty()) << "no cue for a cat out of view";
    }
}

// The settings differ from the defaults, a snooze of 15 minutes instead of 10 and no sound, so the
// values in the post must come from the settings. No lineProvider is set, and the text falls back
// to the kind's own prompt.
TEST_F(ReminderCoordinatorTest, TheNotificationCarriesTheLineTheSnoozeLengthAndTheSoundSetting) {
    notificationsOn();
    h.setPreferences([](AppPreferences& p) {
        p.reminders.snoozeMinutes = 15;
        p.reminders.playsSound = false;
    });
    h.start();
    h.runToFirstReminder();
    ASSERT_EQ(h.notifications.posts.size(), 1u);
    const auto& post = h.notifications.posts[0];
    EXPECT_EQ(post.occurrence, active());
    EXPECT_EQ(post.occurrence.kind, ReminderKind::water);
    EXPECT_EQ(post.text, QStringLiteral("A sip for you, too?")) << "no line provider: the kind's prompt";
    EXPECT_EQ(post.snoozeMinutes, 15);
    EXPECT_FALSE(post.sound);
}

TEST_F(ReminderCoordinatorTest, APostThatCompletesAfterTheReminderWasAnsweredIsTakenAway) {
    notificationsOn();
    // Without a ready answer the fake keeps the completion, and the test calls it later by hand.
    // This opens the gap between posting and the system's reply.
    h.notifications.answerAtOnce.reset();
    h.start();
    h.runToFirstReminder();
    ASSERT_EQ(h.notifications.posts.size(), 1u);
    const auto occurrence = h.notifications.posts[0].occurrence;
    // Answered from the status menu while the post is on its way (the scheduler counts the
    // pending showing as active).
    h.coordinator->perform(ReminderUserAction::done, occurrence.id, ReminderEventSource::menu);
    // Forgets removals made by the answer itself, so the one checked below can only come from the
    // late completion. The post did succeed, but its reminder is already resolved, so the
    // notification must not stay on screen.
    h.notifications.removed.clear();
    h.notifications.posts[0].completion(true);
    EXPECT_EQ(h.notifications.removed, std::vector<QUuid>{occurrence.id});
    EXPECT_FALSE(h.coordinator->activeChoice().has_value());
}

TEST_F(ReminderCoordinatorTest, AVisibleCatGetsItsCueFirstAndTheBubbleWhenTheCueStarts) {
    int sounds = 0;
    std::vector<QString> spoken;
    // The hooks belong to the coordinator, so it has to exist first; setting them before start()
    // means that the first reminder already uses them.
    h.build();
    h.coordinator->playReminderSound = [&] { ++sounds; };
    h.coordinator->announce = [&](const QString& text) { spoken.push_back(text); };
    h.coordinator->lineProvider = [](const ReminderOccurrence&) { return QStringLiteral("Water o'clock!"); };
    h.start();
    h.runToFirstReminder();
    ASSERT_EQ(h.cat.cues, std::vector<ReminderCat::Cue>{ReminderCat::reminderWaiting()});
    EXPECT_FALSE(h.snapshot().activeIsPresented) << "nothing is reported before the cue starts";
    EXPECT_TRUE(h.bubble.shown.empty());

    // The cue's start is what releases the showing: bubble, sound, spoken text and the report to
    // the scheduler all follow from it. The bubble carries the provider's line, while the
    // announcement uses the fixed text for the kind.
    h.cat.startPendingCue();
    ASSERT_EQ(h.bubble.shown.size(), 1u);
    EXPECT_EQ(h.bubble.shown[0].text, QStringLiteral("Water o'clock!"));
    EXPECT_EQ(h.bubble.shown[0].snoozeMinutes, 10);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(spoken, std::vector<QString>{ReminderAnnouncement::text(ReminderKind::water)});
    EXPECT_EQ(h.coordinator->activeChoice(), PresentationChoice::bubble);
    EXPECT_TRUE(h.snapshot().activeIsPresented);
    EXPECT_TRUE(h.notifications.posts.empty());
}

// An active reminder moves along when the cat appears or disappears. Showing the cat takes the
// notification away and puts up a bubble at once, with no cue to wait for and no second sound.
// Hiding it again leads to the menu and not to a new notification, although notifications are on.
TEST_F(ReminderCoordinatorTest, TheShowingFollowsTheCatsVisibility) {
    notificationsOn();
    int sounds = 0;
    h.build();
    h.coordinator->playReminderSound = [&] { ++sounds; };
    h.start();
    h.runToFirstReminder();
    ASSERT_EQ(h.coordinator->activeChoice(), PresentationChoice::notification);
    const auto occurrence = active();

    h.cat.setHidden(false);  // the user shows the cat
    EXPECT_EQ(h.notifications.removed, std::vector<QUuid>{occurrence.id});
    ASSERT_EQ(h.bubble.shown.size(), 1u);
    EXPECT_EQ(sounds, 0) << "a re-show is silent";
    EXPECT_EQ(h.coordinator->activeChoice(), PresentationChoice::bubble);

    h.cat.setHidden(true);
    EXPECT_FALSE(h.bubble.up);
    EXPECT_EQ(h.coordinator->activeChoice(), PresentationChoice::menuOnly);
    EXPECT_TRUE(h.coordinator->isPresentedMenuOnly());
}

TEST_F(ReminderCoordinatorTest, ABubbleWaitingForTheCatsMenuIsDroppedWhenTheReminderIsAnsweredMeanwhile) {
    h.start();
    h.runToFirstReminder();
    // With the cat's menu open the bubble is put on hold instead of shown. The skip arrives while
    // it waits, so when the menu closes the coordinator must notice that the occurrence is gone
    // and show nothing.
    h.bubble.menuOpen = true;
    h.cat.startPendingCue();
    EXPECT_TRUE(h.bubble.shown.empty());
    ASSERT_EQ(h.bubble.waiting.size(), 1u);
    h.coordinator->perform(ReminderUserAction::skip, active().id, ReminderEventSource::menu);
    h.bubble.closeMenu();
    EXPECT_TRUE(h.bubble.shown.empty());
}

// --- answers ---------------------------------------------------------------------------------

TEST_F(ReminderCoordinatorTest, AnswersFromEverySourceAreRecordedWithThatSource) {
    enum class From { bubble, notification, menu };
    struct Case {
        const char* rule;
        From from;
        ReminderUserAction action;
        ReminderAction recorded;
        ReminderEventSource source;
    };
    const Case cases[] = {
        {"bubble done", From::bubble, ReminderUserAction::done, ReminderAction::completed, ReminderEventSource::bubble},
        {"notification snooze", From::notification, ReminderUserAction::snooze, ReminderAction::snoozed,
         ReminderEventSource::notification},
        {"notification skip", From::notification, ReminderUserAction::skip, ReminderAction::skipped,
         ReminderEventSource::notification},
        {"menu done", From::menu, ReminderUserAction::done, ReminderAction::completed, ReminderEventSource::menu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        CoordinatorHarness fresh;
        int snoozed = 0, skipped = 0;
        std::vector<ReminderEvent> completed;
        fresh.build();
        fresh.coordinator->onSnoozed = [&] { ++snoozed; };
        fresh.coordinator->onSkipped = [&] { ++skipped; };
        fresh.coordinator->onCompleted = [&](const ReminderEvent& e) { completed.push_back(e); };
        // A notification is only used for a cat out of view, so this case needs a hidden cat and
        // the setting switched on before start. The other cases keep the cat visible.
        if (c.from == From::notification) {
            fresh.cat.hidden = true;
            fresh.setPreferences([](AppPreferences& p) { p.reminders.notificationsEnabled = true; });
        }
        fresh.start();
        fresh.runToFirstReminder();
        // For a visible cat this brings up the bubble; in the notification case the reminder has
        // already been posted.
        fresh.cat.startPendingCue();
        const auto occurrence = *fresh.snapshot().active;
        // Drops the waiting cue of the showing, so that any cue found afterwards was caused by the
        // answer.
        fresh.cat.cues.clear();
        switch (c.from) {
        case From::bubble: fresh.bubble.answer(c.action, occurrence.id); break;
        case From::notification: fresh.notifications.answer(c.action, occurrence.id); break;
        case From::menu: fresh.coordinator->perform(c.action, occurrence.id, ReminderEventSource::menu); break;
        }
        const ReminderEvent& last = fresh.history.events.back();
        EXPECT_EQ(last.action, c.recorded);
        EXPECT_EQ(last.source, c.source);
        EXPECT_EQ(last.occurrenceID, occurrence.id);
        EXPECT_FALSE(fresh.snapshot().active.has_value());
        EXPECT_EQ(snoozed, c.action == ReminderUserAction::snooze ? 1 : 0);
        EXPECT_EQ(skipped, c.action == ReminderUserAction::skip ? 1 : 0);
        if (c.action == ReminderUserAction::done) {
            ASSERT_EQ(completed.size(), 1u);
            EXPECT_EQ(completed[0], last);
            EXPECT_EQ(fresh.cat.cues, std::vector<ReminderCat::Cue>{ReminderCat::reminderCue(ReminderKind::water)})
                << "the cat acts the break out";
        } else {
            EXPECT_TRUE(completed.empty());
            EXPECT_TRUE(fresh.cat.cues.empty());
        }
    }
}

// The id matches no showing, so neither answer may touch the history, the cat or the reminder that
// is really active. The snooze hook is called all the same, which gives the count of 1.
TEST_F(ReminderCoordinatorTest, AnAnswerForAStaleShowingRecordsNothingButStillCountsAsASnooze) {
    int snoozed = 0;
    h.build();
    h.coordinator->onSnoozed = [&] { ++snoozed; };
    h.start();
    h.runToFirstReminder();
    h.cat.startPendingCue();
    const std::size_t recorded = h.history.events.size();
    const QUuid stale = QUuid::createUuid();
    h.cat.cues.clear();
    h.coordinator->perform(ReminderUserAction::done, stale, ReminderEventSource::menu);
    h.coordinator->perform(ReminderUserAction::snooze, stale, ReminderEventSource::menu);
    EXPECT_EQ(h.history.events.size(), recorded);
    EXPECT_TRUE(h.cat.cues.empty());
    EXPECT_EQ(snoozed, 1);
    EXPECT_TRUE(h.snapshot().active.has_value());
}

TEST_F(ReminderCoordinatorTest, ASnoozedReminderComesBackWithTheSameIdAndTheSameLine) {
    notificationsOn();
    int asked = 0;
    h.build();
    h.coordinator->lineProvider = [&](const ReminderOccurrence&) { return QStringLiteral("line %1").arg(++asked); };
    h.start();
    h.runToFirstReminder();
    const auto first = active();
    h.notifications.answer(ReminderUserAction::snooze, first.id);
    h.runTo(h.clock.now() + 600);  // the 10-minute snooze
    ASSERT_EQ(h.notifications.posts.size(), 2u);
    EXPECT_EQ(h.notifications.posts[1].occurrence.id, first.id);
    EXPECT_EQ(h.notifications.posts[1].text, QStringLiteral("line 1"));
    EXPECT_EQ(asked, 1);
}

// onCompleted feeds the statistics, so it may run only for a break that the history has kept. The
// reminder itself is resolved in both cases, otherwise a full store would leave it active.
TEST_F(ReminderCoordinatorTest, ACompletionTheHistoryRefusedIsNotHandedToTheStatistics) {
    notificationsOn();
    std::vector<ReminderEvent> completed;
    h.build();
    h.coordinator->onCompleted = [&](const ReminderEvent& e) { completed.push_back(e); };
    h.start();
    h.runToFirstReminder();
    h.history.refuseAll = true;  // the store cannot keep anything more
    h.notifications.answer(ReminderUserAction::done, active().id);
    EXPECT_TRUE(completed.empty()) << "an unrecorded break must not be credited";
    EXPECT_FALSE(h.snapshot().active.has_value()) << "the coordinator goes on";

    h.history.refuseAll = false;
    // Works only because the refused answer did resolve the water reminder: doNow() turns down a
    // kind while another kind is active.
    EXPECT_TRUE(h.coordinator->doNow(ReminderKind::stand));
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].kind, ReminderKind::stand);
}

// While water is active, doNow() returns false for the other kinds and records nothing. For water
// itself it does not create a second break but completes the active reminder, with the menu as
// source. The cat gets its cue even though it is hidden.
TEST_F(ReminderCoordinatorTest, DoNowRefusesAnotherKindsActiveReminderAndDisabledKinds) {
    h.cat.hidden = true;
    h.setPreferences([](AppPreferences& p) { p.reminders.stretch.enabled = false; });
    h.start();
    h.runToFirstReminder();  // water is active
    const std::size_t recorded = h.history.events.size();

    EXPECT_FALSE(h.coordinator->doNow(ReminderKind::stand));
    EXPECT_FALSE(h.coordinator->doNow(ReminderKind::stretch));
    EXPECT_EQ(h.history.events.size(), recorded);

    h.cat.cues.clear();
    EXPECT_TRUE(h.coordinator->doNow(ReminderKind::water));
    EXPECT_FALSE(h.snapshot().active.has_value()) << "it resolved the water reminder";
    EXPECT_EQ(lastEvent().action, ReminderAction::completed);
    EXPECT_EQ(lastEvent().source, ReminderEventSource::menu);
    EXPECT_EQ(h.cat.cues, std::vector<ReminderCat::Cue>{ReminderCat::reminderCue(ReminderKind::water)});
}

// --- pause -----------------------------------------------------------------------------------

TEST_F(ReminderCoordinatorTest, PausingWritesThePauseToTheSettingsAndResumingClearsIt) {
    struct Case {
        qint64 stored;
        double hours;
    };
    for (const Case c : {Case{2, 2}, Case{5, 4}, Case{0, 1}}) {
        SCOPED_TRACE(c.stored);
        CoordinatorHarness fresh;
        fresh.setPreferences([&](AppPreferences& p) { p.pauseHours = c.stored; });
        fresh.start();
        fresh.coordinator->pauseForChosenLength();
        const Date until = fresh.clock.now() + c.hours * 3600;
        EXPECT_EQ(fresh.coordinator->scheduler().pausedUntil(), until);
        EXPECT_EQ(fresh.store.preferences().schedule.pausedUntil, until);
        EXPECT_EQ(fresh.coordinator->scheduler().schedule().pausedUntil, until)
            << "the settings change came back to the scheduler";

        fresh.coordinator->resume();
        EXPECT_FALSE(fresh.coordinator->scheduler().pausedUntil().has_value());
        EXPECT_FALSE(fresh.store.preferences().schedule.pausedUntil.has_value());
    }
    // A length given by the caller pauses for that long, whatever the stored choice.
    CoordinatorHarness given;
    given.setPreferences([](AppPreferences& p) { p.pauseHours = 1; });
    given.start();
    // The limit on the stored choice does not apply here: 8 hours stay 8, that is 28800 s,
    // although the setting says 1.
    given.coordinator->pauseFor(8);
    EXPECT_EQ(given.coordinator->scheduler().pausedUntil(), given.clock.now() + 8 * 3600.0);
    EXPECT_EQ(given.store.preferences().schedule.pausedUntil, given.clock.now() + 8 * 3600.0);
}

// Here nobody calls resume(). The scheduler drops the pause when its hour is over, and the
// coordinator has to carry that back to the settings, or the two would disagree about whether
// reminders are paused.
TEST_F(ReminderCoordinatorTest, APauseThatRunsOutInTheSchedulerIsClearedFromTheSettings) {
    h.start();
    h.coordinator->pauseForChosenLength();  // one hour
    ASSERT_TRUE(h.store.preferences().schedule.pausedUntil.has_value());
    h.runTo(CoordinatorHarness::morning() + 3600);
    EXPECT_FALSE(h.coordinator->scheduler().pausedUntil().has_value());
    EXPECT_FALSE(h.store.preferences().schedule.pausedUntil.has_value());
}

// --- history ---------------------------------------------------------------------------------

TEST_F(ReminderCoordinatorTest, TheHistoryIsPrunedOnceACalendarDay) {
    h.start();
    EXPECT_EQ(h.history.prunes, 1) << "at start";
    h.coordinator->resume();
    h.coordinator->drain();
    EXPECT_EQ(h.history.prunes, 1) << "not again on the same day";
    // Five seconds after midnight is far less than 24 hours after the start, so a prune here shows
    // that the calendar date decides and not the time elapsed. The second drain on the new day
    // must not prune again.
    h.clock.set(h.calendar.date(QDate(2024, 5, 16), 0, 0, 5));
    h.coordinator->drain();
    h.coordinator->drain();
    EXPECT_EQ(h.history.prunes, 2) << "once on the new day";
}

TEST_F(ReminderCoordinatorTest, EventsTodayAreTodaysOnly) {
    h.build();
    EXPECT_TRUE(h.coordinator->eventsToday().empty());
    const auto event = [](Date at) {
        return ReminderEvent{QUuid::createUuid(), QUuid::createUuid(), ReminderKind::stand, at,
                             ReminderAction::completed, ReminderEventSource::menu};
    };
    // The two events around midnight are only two minutes apart, so the cut has to be at the start
    // of the calendar day. They are appended oldest first, and eventsToday() returns them the
    // other way round.
    const Date lateYesterday = h.calendar.date(QDate(2024, 5, 14), 23, 59, 0);
    const Date earlyToday = h.calendar.date(QDate(2024, 5, 15), 0, 1, 0);
    h.history.append(event(lateYesterday));
    h.history.append(event(earlyToday));
    h.history.append(event(CoordinatorHarness::morning()));
    const auto today = h.coordinator->eventsToday();
    ASSERT_EQ(today.size(), 2u);
    EXPECT_EQ(today[0].timestampUTC, CoordinatorHarness::morning()) << "newest first";
    EXPECT_EQ(today[1].timestampUTC, earlyToday);
}

// --- system signals --------------------------------------------------------------------------

TEST_F(ReminderCoordinatorTest, IdleTimeBeginsAndEndsAnAbsence) {
    h.start();
    // The samples are used up in this order, one for each poll fired by hand: away, unusable,
    // back. The limit is 300 s, so 301 just counts as idle.
    h.idle.answers = {301.0, std::nullopt, 2.0};
    ASSERT_NE(h.idlePoll(), nullptr);
    EXPECT_TRUE(h.idlePoll()->repeats);
    EXPECT_DOUBLE_EQ(h.idlePoll()->interval, 30);

    h.idlePoll()->fire();  // 301 s > 5 minutes: idle
    h.runToFirstReminder();
    EXPECT_FALSE(h.snapshot().active.has_value()) << "no reminder while the user is away";

    // The unusable sample sends the scheduler nothing, but onChange is still called once, because
    // the availability of idle detection is part of what the coordinator reports.
    const int changes = h.changes;
    h.idlePoll()->fire();  // unusable sample: nothing sent, idle detection off
    EXPECT_FALSE(h.coordinator->idleDetectionAvailable());
    EXPECT_EQ(h.changes, changes + 1);

    h.idlePoll()->fire();  // 2 s: back
    EXPECT_TRUE(h.coordinator->idleDetectionAvailable());
    EXPECT_EQ(h.snapshot().dueTimes.at(ReminderKind::water), h.clock.now() + waterInterval)
        << "coming back restarts the intervals";
}

TEST_F(ReminderCoordinatorTest, TheIdlePollTakesNoSampleOutsideWorkingHoursOrWhilePaused) {
    h.start();
    h.coordinator->pauseForChosenLength();
    // A sample taken now would be unusable and would switch idle detection off. Its staying
    // available thus confirms the sample count of 0.
    h.idle.fallback = std::nullopt;
    h.idlePoll()->fire();
    EXPECT_EQ(h.idle.samples, 0);
    EXPECT_TRUE(h.coordinator->idleDetectionAvailable());

    // The pause is lifted first, so that in the second half only the hour, 20:00, can hold the
    // poll back.
    h.coordinator->resume();
    h.clock.set(h.calendar.date(QDate(2024, 5, 15), 20, 0, 0));
    h.idlePoll()->fire();
    EXPECT_EQ(h.idle.samples, 0) << "after working hours";
    EXPECT_TRUE(h.coordinator->idleDetectionAvailable());
}

// A broadcast is only a claim; session.locked is what the coordinator finds when it asks. If both
// agree the flag changes at once. If they differ, it asks again after one second and either
// accepts the claim or drops it. onScreenLockChanged runs only when the flag really changes.
TEST_F(ReminderCoordinatorTest, LockClaimsAreCheckedAgainstTheSession) {
    std::vector<bool> lockChanges;
    h.build();
    h.coordinator->onScreenLockChanged = [&](bool locked) { lockChanges.push_back(locked); };
    h.start();

    h.session.locked = true;
    Q_EMIT h.session.screenLockClaimed(true);
    EXPECT_TRUE(h.coordinator->isScreenLocked());
    Q_EMIT h.session.screenLockClaimed(true);  // a second broadcast finds the flag set
    EXPECT_EQ(lockChanges, std::vector<bool>{true});

    // An unlock the session contradicts waits a second for another look.
    const std::size_t timers = h.timers.made.size();
    Q_EMIT h.session.screenLockClaimed(false);
    EXPECT_TRUE(h.coordinator->isScreenLocked());
    ASSERT_EQ(h.timers.made.size(), timers + 1);
    FakeTimer* recheck = h.timers.at(timers);
    EXPECT_DOUBLE_EQ(recheck->interval, 1.0);
    h.session.locked = false;
    recheck->fire();
    EXPECT_FALSE(h.coordinator->isScreenLocked());
    EXPECT_EQ(lockChanges, (std::vector<bool>{true, false}));

    // A claim the session still contradicts a second later is dropped.
    Q_EMIT h.session.screenLockClaimed(true);
    // The claim made just before armed a new recheck, now the last timer in the list. The session
    // still says unlocked, so firing it must change neither the flag nor the list of changes.
    h.timers.at(h.timers.made.size() - 1)->fire();
    EXPECT_FALSE(h.coordinator->isScreenLocked());
    EXPECT_EQ(lockChanges.size(), 2u);
}

// Losing the session counts as a lock. It ends the active reminder as interrupted and takes its
// notification away; a repeated signal does nothing. When the session returns, the intervals start
// afresh, so water is due 1800 s after the unlock and not straight away.
TEST_F(ReminderCoordinatorTest, LockingInterruptsTheReminderAndUnlockingRestartsTheIntervals) {
    notificationsOn();
    std::vector<bool> lockChanges;
    h.build();
    h.coordinator->onScreenLockChanged = [&](bool locked) { lockChanges.push_back(locked); };
    h.start();
    h.runToFirstReminder();
    const auto occurrence = active();

    Q_EMIT h.session.sessionResignedActive();  // trusted without a check
    EXPECT_TRUE(h.coordinator->isScreenLocked());
    EXPECT_EQ(lastEvent().action, ReminderAction::interrupted);
    EXPECT_EQ(h.notifications.removed.back(), occurrence.id);
    Q_EMIT h.session.sessionResignedActive();  // again: no second change
    EXPECT_EQ(lockChanges, std::vector<bool>{true});

    h.advance(120);
    Q_EMIT h.session.sessionBecameActive();
    EXPECT_FALSE(h.coordinator->isScreenLocked());
    EXPECT_EQ(lockChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(h.snapshot().dueTimes.at(ReminderKind::water), h.clock.now() + waterInterval);
}

TEST_F(ReminderCoordinatorTest, MissedWakeAndUnlockSignalsAreRepairedByTheNextPoll) {
    std::vector<bool> lockChanges;
    h.build();
    h.coordinator->onScreenLockChanged = [&](bool locked) { lockChanges.push_back(locked); };
    h.start();
    // One second of idle time is far below the limit, so the polls here report a present user and
    // the repairs are all that changes.
    h.idle.fallback = 1.0;

    Q_EMIT h.session.willSleep();
    EXPECT_TRUE(h.coordinator->isAsleep());
    h.advance(3600);
    // A poll that runs while the flag says asleep proves that the machine is awake, so the
    // coordinator makes up for the missing signal. The new due time counts from this poll, an hour
    // after the sleep began.
    h.idlePoll()->fire();  // woke without a did-wake
    EXPECT_FALSE(h.coordinator->isAsleep());
    EXPECT_EQ(h.snapshot().dueTimes.at(ReminderKind::water), h.clock.now() + waterInterval)
        << "didWake was sent";

    Q_EMIT h.session.sessionResignedActive();
    // Three answers are possible: locked, unlocked or unknown. Unknown must not be read as
    // unlocked, so the poll clears the flag only after the session has plainly said false.
    h.session.locked.reset();  // the session says nothing: the flag stays
    h.idlePoll()->fire();
    EXPECT_TRUE(h.coordinator->isScreenLocked());
    h.session.locked = false;  // the unlock was missed
    h.idlePoll()->fire();
    EXPECT_FALSE(h.coordinator->isScreenLocked());
    EXPECT_EQ(lockChanges, (std::vector<bool>{true, false}));
}

TEST_F(ReminderCoordinatorTest, SleepWakeAndClockSignalsReachTheScheduler) {
    h.cat.hidden = true;
    h.start();
    h.runToFirstReminder();
    ASSERT_TRUE(h.snapshot().active.has_value());
    Q_EMIT h.session.willSleep();
    EXPECT_FALSE(h.snapshot().active.has_value()) << "sleeping interrupts the showing";
    EXPECT_EQ(lastEvent().action, ReminderAction::interrupted);
    h.advance(600);
    Q_EMIT h.session.didWake();
    EXPECT_EQ(h.snapshot().dueTimes.at(ReminderKind::water), h.clock.now() + waterInterval);

    // Without this minute the old and the new due time would be equal and the check would prove
    // nothing. Now an interval that was not restarted would end in 1740 s instead of 1800.
    h.advance(60);
    Q_EMIT h.time.timeZoneChanged();
    EXPECT_EQ(h.snapshot().dueTimes.at(ReminderKind::water), h.clock.now() + waterInterval)
        << "a time-zone change counts as a clock change";
    h.advance(60);
    Q_EMIT h.time.clockChanged();
    EXPECT_EQ(h.snapshot().dueTimes.at(ReminderKind::water), h.clock.now() + waterInterval);
}

// --- focus hooks -----------------------------------------------------------------------------

TEST_F(ReminderCoordinatorTest, TheHealthyBreakIsTheDueKindButNothingWhilePaused) {
    h.start();
    EXPECT_EQ(h.coordinator->healthyBreakKind(), ReminderKind::water) << "due soonest";
    h.coordinator->pauseForChosenLength();
    EXPECT_FALSE(h.coordinator->healthyBreakKind().has_value());
}

// No reminder is active here, so completeFromBreak() must record the break by itself, with the
// bubble as its source, and have the cat act it out. waitForBreak() uses the same waiting cue that
// a due reminder gives to a visible cat.
TEST_F(ReminderCoordinatorTest, ABreakDoneDuringFocusIsRecordedFromTheBubble) {
    h.start();
    h.coordinator->completeFromBreak(ReminderKind::stretch);
    EXPECT_EQ(lastEvent().kind, ReminderKind::stretch);
    EXPECT_EQ(lastEvent().source, ReminderEventSource::bubble);
    EXPECT_EQ(h.cat.cues, std::vector<ReminderCat::Cue>{ReminderCat::reminderCue(ReminderKind::stretch)});
    h.cat.cues.clear();
    h.coordinator->waitForBreak();
    EXPECT_EQ(h.cat.cues, std::vector<ReminderCat::Cue>{ReminderCat::reminderWaiting()});
}

}  // namespace
