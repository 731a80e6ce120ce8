/*
 * Checks the model behind the Reminders page: its history lists, the permission request, the
 * checks on schedule and pause values, and the signals it sends. Edits go from the model into a
 * counting store, and changes in the store come back into the model's copies, which signal only
 * when a value differs. The tests therefore count writes and signals as well as comparing values.
 * makeModel() builds the coordinator on first use, so calendar, clock and history have to be
 * prepared before it is called.
 */
#include "Settings/ReminderSettingsViewModel.h"

#include "CatPacks/LogCapture.h"
#include "Reminders/CoordinatorHarness.h"
#include "Settings/SettingsModelSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

ReminderEvent reminderModelEvent(Date at, ReminderAction action = ReminderAction::completed) {
    ReminderEvent event;
    // Fresh identifiers keep events apart even when their times are equal.
    event.eventID = QUuid::createUuid();
    event.occurrenceID = QUuid::createUuid();
    event.kind = ReminderKind::water;
    event.timestampUTC = at;
    event.action = action;
    return event;
}

struct ReminderModelFixture : ::testing::Test {
    CoordinatorHarness harness;
    CountingSettingsStore store{harness.store};
    // The model reads this through a callback, so a test can change it after the model is built
    // and see the change at the next refresh().
    AILineAvailability availability = AILineAvailability::available;

    std::unique_ptr<ReminderSettingsViewModel> makeModel(
        ReminderSettingsViewModel::AuthorizationChanges changes =
            ReminderSettingsViewModel::AuthorizationChanges::follow) {
        // Built once and then shared, so several models in one test work on the same coordinator.
        if (!harness.coordinator) harness.build();
        return std::make_unique<ReminderSettingsViewModel>(store, *harness.coordinator, harness.notifications, changes,
                                                           [this] { return availability; });
    }
};

TEST_F(ReminderModelFixture, TheTwoWeekListStartsAtLocalMidnightFourteenDaysBackInTheCoordinatorsCalendar) {
    // Berlin moved its clocks on 31 March; 5 April 10:00 local is 08:00 UTC.
    harness.calendar = Calendar::named("Europe/Berlin");
    harness.clock.set(Calendar::utc().date(QDate(2024, 4, 5), 8, 0, 0));
    // 22 March 00:00 CET, before the change: 21 March 23:00 UTC.
    const Date cutoff = Calendar::utc().date(QDate(2024, 3, 21), 23, 0, 0);
    struct Case {
        const char* rule;
        Date at;
        bool listed;
    };
    // Tells calendar days from fixed lengths of time. Today's local midnight is 4 April 22:00 UTC,
    // and fourteen times 24 hours before that is 21 March 22:00 UTC, an hour before the real
    // cutoff because of the clock change. The third event, at 22:30 UTC, falls into that hour and
    // must be left out.
    const std::vector<Case> cases{
        {"exactly at the cutoff", cutoff, true},
        {"a moment before it", cutoff - 0.001, false},
        {"inside fourteen times 24 hours, but before the local midnight", cutoff - 1800, false},
        {"today", harness.clock.now() - 60, true},
    };
    for (const Case& c : cases) harness.history.events.push_back(reminderModelEvent(c.at));
    const auto model = makeModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto& listed = model->historyEvents();
        const bool found = std::any_of(listed.begin(), listed.end(),
                                       [&](const ReminderEvent& e) { return e.timestampUTC == c.at; });
        EXPECT_EQ(found, c.listed);
    }
    // The recent list doesn't stop at the two-week cutoff: it holds all of these events, the older
    // ones included.
    EXPECT_EQ(model->recentEvents().size(), cases.size());
}

TEST_F(ReminderModelFixture, SwitchingNotificationsOnAsksForPermissionOnlyWhileItIsUndecided) {
    struct Case {
        const char* rule;
        NotificationAuthorization authorization;
        bool enabled;
        int requests;
    };
    const std::vector<Case> cases{
        {"undecided, switched on: asks", NotificationAuthorization::notDetermined, true, 1},
        {"denied: only stores", NotificationAuthorization::denied, true, 0},
        {"authorized: only stores", NotificationAuthorization::authorized, true, 0},
        {"switching off never asks", NotificationAuthorization::notDetermined, false, 0},
    };
    const auto model = makeModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The permission changes without the change handler being called, so the model has to
        // decide by the current value and not by the one it started with.
        harness.notifications.current = c.authorization;
        harness.notifications.requests = 0;
        // Stores the opposite first, so that the call under test is a real change. The counts are
        // cleared afterwards to leave this write out.
        store.update([&](AppPreferences& p) { p.reminders.notificationsEnabled = !c.enabled; });
        store.resetCounts();
        model->setNotificationsEnabled(c.enabled);
        EXPECT_EQ(harness.notifications.requests, c.requests);
        // One write in every case: asking for permission adds none, and a denial doesn't hold the
        // write back.
        EXPECT_EQ(store.writes, 1);
        EXPECT_EQ(store.preferences().reminders.notificationsEnabled, c.enabled);
        EXPECT_EQ(model->reminders().notificationsEnabled, c.enabled);
    }
}

TEST_F(ReminderModelFixture, TheFollowedPermissionArrivesThroughThePresentersHandler) {
    harness.notifications.current = NotificationAuthorization::notDetermined;
    const auto model = makeModel();
    EXPECT_EQ(model->notificationAuthorization(), NotificationAuthorization::notDetermined);
    SignalSpies spies(model.get());
    harness.notifications.current = NotificationAuthorization::authorized;
    // The model with the follow option has put its handler into the presenter when it was built.
    ASSERT_TRUE(harness.notifications.onAuthorizationChange);
    harness.notifications.onAuthorizationChange();
    // The second call brings the same value again and must send no second signal.
    harness.notifications.onAuthorizationChange();
    EXPECT_EQ(model->notificationAuthorization(), NotificationAuthorization::authorized);
    EXPECT_EQ(spies.emitted(), (std::map<QString, int>{{"notificationAuthorizationChanged", 1}}));
}

TEST_F(ReminderModelFixture, ADayRunningPastMidnightIsStoredWithBothMinutesInOneUpdate) {
    const auto model = makeModel();
    // Makes sure the day starts from other hours than those set below, so the write is a real
    // change.
    ASSERT_EQ(store.preferences().schedule.days[2], WorkDay::standard());
    store.resetCounts();
    // Minutes are counted from midnight: 1080 is 18:00 and 1020 is 17:00. The end lies before the
    // start and so belongs to the next day, and the model must neither swap the two nor reject
    // them.
    model->setDayHours(2, 1080, 1020);
    // Both minutes go in together; with two writes, the store would for a moment hold the new
    // start with the old end.
    EXPECT_EQ(store.writes, 1);
    const WorkDay stored = store.preferences().schedule.days[2];
    EXPECT_EQ(stored.startMinute, 1080);
    EXPECT_EQ(stored.endMinute, 1020);
    EXPECT_EQ(model->schedule().days[2], stored);
}

TEST_F(ReminderModelFixture, ADayIndexOutsideTheWeekWritesNothingAndWarns) {
    const auto model = makeModel();
    const AppPreferences before = store.preferences();
    store.resetCounts();
    // Valid days are 0 to 6, so -1 and 7 are the nearest wrong values on each side.
    for (const int index : {-1, 7, 100}) {
        SCOPED_TRACE(index);
        // A new capture for each index, so the two expected lines are one from each call below and
        // none from an earlier round.
        LogCapture log;
        model->setDayHours(index, 600, 700);
        model->setDayEnabled(index, false);
        EXPECT_EQ(log.linesIn(QStringLiteral("Whiskerly.settings")).size(), 2);
    }
    EXPECT_EQ(store.writes, 0);
    EXPECT_EQ(store.preferences(), before);
}

TEST_F(ReminderModelFixture, ClearingTellsTheRestOfTheApplicationOnlyWhenTheHistoryWasCleared) {
    struct Case {
        const char* rule;
        bool clearFails;
    };
    for (const Case c : {Case{"a clear that holds", false}, Case{"a failing clear keeps the streaks", true}}) {
        SCOPED_TRACE(c.rule);
        harness.history.refuseClear = c.clearFails;
        // Two minutes old, so the one event belongs to all three lists checked at the end.
        harness.history.events = {reminderModelEvent(harness.clock.now() - 120)};
        const auto model = makeModel();
        int streakResets = 0;
        int changes = 0;
        harness.coordinator->onClearHistory = [&] { ++streakResets; };
        harness.coordinator->onChange = [&] { ++changes; };
        ASSERT_EQ(model->historyEvents().size(), 1u);

        // The result tells the caller whether the history is really gone.
        EXPECT_EQ(model->clearHistory(), !c.clearFails);
        // The callbacks run only after a successful clear; otherwise the streaks would be reset
        // while the events behind them are still there.
        EXPECT_EQ(streakResets, c.clearFails ? 0 : 1);
        EXPECT_EQ(changes, c.clearFails ? 0 : 1);
        // After a failed clear the lists must still show the event, since the history still holds
        // it.
        const std::size_t left = c.clearFails ? 1 : 0;
        EXPECT_EQ(model->recentEvents().size(), left);
        EXPECT_EQ(model->todayEvents().size(), left);
        EXPECT_EQ(model->historyEvents().size(), left);
    }
}

TEST_F(ReminderModelFixture, SignalsGoOutOnlyForValuesThatChanged) {
    harness.history.events = {reminderModelEvent(harness.clock.now() - 120)};
    const auto model = makeModel();
    SignalSpies spies(model.get());
    model->refresh();
    model->refresh();
    model->refreshFromCoordinator();
    // An empty map means that no signal at all was sent: reading the same values again is silent.
    EXPECT_EQ(spies.emitted(), (std::map<QString, int>{}));

    harness.history.events.push_back(reminderModelEvent(harness.clock.now() - 60));
    availability = AILineAvailability::modelNotReady;
    model->refresh();
    // The whole map is compared, so an extra signal fails the test as much as a missing one. The
    // new event changes all three lists, and each sends one signal.
    EXPECT_EQ(spies.emitted(), (std::map<QString, int>{{"aiAvailabilityChanged", 1},
                                                       {"historyEventsChanged", 1},
                                                       {"recentEventsChanged", 1},
                                                       {"todayEventsChanged", 1}}));
    spies.clear();

    // A store update that leaves the reminder fields alone.
    store.update([](AppPreferences& p) { p.catShadow = !p.catShadow; });
    EXPECT_EQ(spies.emitted(), (std::map<QString, int>{}));
    // No refresh() is needed, since the model follows the store by itself. The end of the pause is
    // part of the schedule, so both the schedule and the paused state are announced.
    store.update([](AppPreferences& p) { p.schedule.pausedUntil = Date(9e8); });
    EXPECT_TRUE(model->isPaused());
    EXPECT_EQ(spies.emitted(), (std::map<QString, int>{{"isPausedChanged", 1}, {"scheduleChanged", 1}}));
}

TEST_F(ReminderModelFixture, PauseHoursAreClampedToAChoiceAndAnnouncedWhenTheyChange) {
    struct Case {
        qint64 asked;
        qint64 stored;
        int announced;
    };
    const auto model = makeModel();
    SignalSpies spies(model.get());
    // The cases build on each other. 5 is stored as 4 and 0 as 1; the 1 after that changes
    // nothing, so it is silent. 8 is a valid choice, and 99 falls back to the 8 already stored, so
    // it is silent too.
    for (const Case c : {Case{5, 4, 1}, Case{0, 1, 1}, Case{1, 1, 0}, Case{8, 8, 1}, Case{99, 8, 0}}) {
        SCOPED_TRACE(c.asked);
        spies.clear();
        model->setPauseHours(c.asked);
        EXPECT_EQ(store.preferences().pauseHours, c.stored);
        EXPECT_EQ(model->pauseHours(), c.stored);
        EXPECT_EQ(spies.count("pauseHoursChanged"), c.announced);
    }
}

// Every mirror a page sets, wired to its commit as a page would.
void wireReminderCommits(ReminderSettingsViewModel& model) {
    // A commit writes to the store and the store updates every model, whose change signal calls
    // its commit again. The next test checks that this circle ends after the first write.
    QObject::connect(&model, &ReminderSettingsViewModel::aiLinesEnabledChanged, &model,
                     &ReminderSettingsViewModel::commitAILines);
    QObject::connect(&model, &ReminderSettingsViewModel::dailyWrapUpEnabledChanged, &model,
                     &ReminderSettingsViewModel::commitDailyWrapUp);
    QObject::connect(&model, &ReminderSettingsViewModel::lineToneChanged, &model,
                     &ReminderSettingsViewModel::commitLineTone);
}

TEST_F(ReminderModelFixture, TwoInstancesWiredToTheirCommitsWriteEachEditOnceAndFollowEachOther) {
    const auto first = makeModel();
    const auto second = makeModel(ReminderSettingsViewModel::AuthorizationChanges::ignore);
    wireReminderCommits(*first);
    wireReminderCommits(*second);
    store.resetCounts();

    first->setLineTone(LineTone::bestie);
    // The second model has taken over the tone and run its own commit by now, yet the count is 1:
    // a commit of a value already stored writes nothing.
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.preferences().lineTone, LineTone::bestie);
    EXPECT_EQ(second->lineTone(), LineTone::bestie);

    second->setAILinesEnabled(false);
    second->setDailyWrapUpEnabled(false);
    // One write from the tone and one from each of the two setters: 1 + 2 = 3.
    EXPECT_EQ(store.writes, 3);
    EXPECT_FALSE(first->aiLinesEnabled());
    EXPECT_FALSE(first->dailyWrapUpEnabled());

    // An edit made elsewhere of all three at once: neither instance writes any of it back.
    harness.store.update([](AppPreferences& p) {
        p.lineTone = LineTone::friendly;
        p.aiLinesEnabled = true;
        p.dailyWrapUpEnabled = true;
    });
    // The edit bypassed the counting store, so a higher count could only come from a model writing
    // back. That is a real risk with three fields at once: a commit for one field could run while
    // the copies of the others are still old.
    EXPECT_EQ(store.writes, 3);
    EXPECT_EQ(store.nestedWrites, 0);
    for (const auto* model : {first.get(), second.get()}) {
        EXPECT_EQ(model->lineTone(), LineTone::friendly);
        EXPECT_TRUE(model->aiLinesEnabled());
        EXPECT_TRUE(model->dailyWrapUpEnabled());
    }
    EXPECT_EQ(store.preferences().lineTone, LineTone::friendly);
    EXPECT_TRUE(store.preferences().aiLinesEnabled);
    EXPECT_TRUE(store.preferences().dailyWrapUpEnabled);

    // Only the first follows the permission.
    harness.notifications.current = NotificationAuthorization::denied;
    harness.notifications.onAuthorizationChange();
    EXPECT_EQ(first->notificationAuthorization(), NotificationAuthorization::denied);
    // The second model was made with the ignore option, so it keeps the permission it read when it
    // was built.
    EXPECT_EQ(second->notificationAuthorization(), NotificationAuthorization::authorized);
}

}  // namespace
