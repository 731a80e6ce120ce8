#pragma once

#include "Platform/FakeSystemLayers.h"
#include "Platform/UserDefaults.h"
#include "Reminders/FakeReminderParts.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <memory>

namespace whiskerly::testing {

// A coordinator over fakes: a settings store in memory, a fixed clock on a Wednesday at 10:00
// UTC (inside the standard working hours), timers fired by hand.
struct CoordinatorHarness {
    static Date morning() { return Calendar::utc().date(QDate(2024, 5, 15), 10, 0, 0); }

    InMemoryUserDefaults defaults;
    UserDefaultsPreferencesRepository store{defaults};
    MemoryHistoryStore history;
    FakeReminderCat cat;
    FakeReminderBubble bubble;
    FakeNotificationPresenter notifications;
    FakeSessionEvents session;
    FakeTimeEvents time;
    FakeInputIdleTime idle;
    Calendar calendar = Calendar::utc();
    FixedClock clock{morning()};
    FakeTimers timers;
    Date wall = morning();
    double up = 1000;
    std::unique_ptr<ReminderCoordinator> coordinator;
    int changes = 0;

    ReminderCoordinator& build() {
        coordinator = std::make_unique<ReminderCoordinator>(
            store, history, cat, bubble, notifications, ReminderCoordinator::Signals{&session, &time, &idle}, calendar,
            clock);
        coordinator->makeTimer = timers.factory();
        coordinator->wallClock = [this] { return wall; };
        coordinator->uptime = [this] { return up; };
        coordinator->onChange = [this] { ++changes; };
        return *coordinator;
    }
    ReminderCoordinator& start() {
        if (!coordinator) build();
        coordinator->start();
        return *coordinator;
    }

    FakeTimer* wakeup() const { return timers.at(0); }
    FakeTimer* idlePoll() const { return timers.at(1); }

    // Moves the fixed clock, the wall clock and the uptime on together.
    void advance(double seconds) {
        clock.advance(seconds);
        wall += seconds;
        up += seconds;
    }
    // Lets time run to `moment` and fires the wake-up timer as the system would.
    void runTo(Date moment) {
        advance(moment - clock.now());
        if (auto* timer = wakeup()) timer->fire();
    }
    // Runs to the first due reminder after launch (water, 30 minutes).
    void runToFirstReminder() { runTo(morning() + 1800); }

    SchedulerSnapshot snapshot() const { return coordinator->scheduler().snapshot(clock.now()); }
    void setPreferences(const SettingsStore::Change& change) { store.update(change); }
};

}  // namespace whiskerly::testing
