#pragma once

#include "Platform/Clock.h"
#include "Platform/Calendar.h"
#include "Platform/CoordinatorTimer.h"
#include "Reminders/HistoryStore.h"
#include "Reminders/IdleMonitor.h"
#include "Reminders/PresentationPolicy.h"
#include "Reminders/ReminderEvent.h"
#include "Reminders/ReminderScheduler.h"
#include "Reminders/ReminderUserAction.h"
#include "Settings/SettingsStore.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QUuid>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

class InputIdleTime;
class NotificationPresenting;
class ReminderBubble;
class ReminderCat;
class SessionEvents;
class TimeEvents;

// Runs the reminder state machine against time and the system: feeds it timer ticks, system
// signals, settings changes, the user's answers and focus holds, one event at a time in arrival
// order, and carries out what it asks for (show a reminder as a bubble, a notification or in the
// status menu only; take a showing down; record an event). Main thread only.
//
// Re-entrancy, not threading, is the hazard here: effects and callbacks may send events while a
// batch is being processed; those wait in the queue and the running batch handles them.
class ReminderCoordinator final : public QObject {
    Q_OBJECT
public:
    // The system's side of things the coordinator listens to.
    struct Signals {
        SessionEvents* session = nullptr;
        TimeEvents* time = nullptr;
        InputIdleTime* idleTime = nullptr;
    };
    using TimerFactory = std::function<std::unique_ptr<CoordinatorTimer>()>;

    static constexpr double shortestWakeup = 0.25;
    static constexpr double toleranceShare = 0.1;
    static constexpr double longestTolerance = 5;
    static constexpr double idlePollInterval = 30;
    // Wall clock and uptime drifting apart by more than this between arming and firing means
    // that the clock was set.
    static constexpr double clockDivergenceLimit = 120;
    static constexpr int occurrenceLineLimit = 20;
    static constexpr int eventsTodayLimit = 2000;

    // Builds an inert coordinator: nothing runs before start(). `calendar` and `clock` must
    // outlive it; the owner keeps `calendar` in step with the system's time zone.
    ReminderCoordinator(SettingsStore& store, HistoryStore& history, ReminderCat& cat, ReminderBubble& bubble,
                        NotificationPresenting& notifications, Signals systemSignals, const Calendar& calendar,
                        const Clock& clock, ReminderScheduler::MakeID makeID = {});
    ~ReminderCoordinator() override;

    // --- callbacks set by the composition root ---
    // After every processed batch, and when idle detection comes or goes.
    std::function<void()> onChange;
    // The cat's line for a showing.
    std::function<QString(const ReminderOccurrence&)> lineProvider;
    std::function<void()> onClearHistory;
    std::function<void()> onSkipped;
    std::function<void()> onSnoozed;
    std::function<void(bool locked)> onScreenLockChanged;
    // Every completed event that the history has recorded.
    std::function<void(const ReminderEvent&)> onCompleted;
    // The reminder sound, played when a reminder bubble shows with sound.
    std::function<void()> playReminderSound;
    // An announcement for assistive technologies.
    std::function<void(const QString&)> announce;

    // --- seams: the system's wall clock, uptime and timers (tests replace them before start) ---
    std::function<Date()> wallClock;
    std::function<double()> uptime;
    TimerFactory makeTimer;

    // --- life cycle and commands ---
    void start();
    void stop();
    void pauseForChosenLength();
    // From now, for `hours`: one of PauseLength::choices.
    void pauseFor(qint64 hours);
    void resume();
    // The one way an event enters the scheduler; the focus controller uses it for its holds.
    void enqueue(const SchedulerEvent& event);
    // Handles the queue unless a batch is already running (which then handles it).
    void drain(const std::vector<SchedulerEffect>& startingWith = {});

    // The user's answer to a showing, from the bubble, a notification or the status menu.
    void perform(ReminderUserAction action, const QUuid& occurrenceID, ReminderEventSource source);
    // A break of this kind done now, outside any showing (menus, Siri, suggestions). False when
    // the kind is off or a reminder of another kind is active.
    bool doNow(ReminderKind kind);
    std::optional<ReminderKind> healthyBreakKind() const;
    void completeFromBreak(ReminderKind kind);
    void waitForBreak();

    // --- queries ---
    // Today's events, newest first, among the 2000 newest.
    std::vector<ReminderEvent> eventsToday() const;
    bool hasActiveReminder() const;
    bool isPresentedMenuOnly() const;
    bool idleDetectionAvailable() const { return idleDetectionAvailable_; }
    bool isScreenLocked() const { return isScreenLocked_; }
    bool isAsleep() const { return isAsleep_; }
    std::optional<PresentationChoice> activeChoice() const { return activeChoice_; }

    HistoryStore& history() const { return history_; }
    const ReminderScheduler& scheduler() const { return scheduler_; }
    const Clock& clock() const { return clock_; }
    const Calendar& calendar() const { return calendar_; }
    bool isStarted() const { return started_; }

    // The scheduler as it stands now (the diagnostics report).
    SchedulerSnapshot snapshot() const { return scheduler_.snapshot(clock_.now()); }

private:
    struct Arming {
        Date wall;
        double uptime = 0;
    };

    void apply(const std::vector<SchedulerEffect>& effects);
    void syncPausedUntil();
    void pruneIfNewDay(Date now);
    void armTimer();
    void timerFired();

    void present(const ReminderOccurrence& occurrence);
    void report(const ReminderOccurrence& occurrence, PresentationChoice choice);
    void cueStarted(const ReminderOccurrence& occurrence);
    void notificationPosted(const ReminderOccurrence& occurrence, bool success);
    void showBubble(const ReminderOccurrence& occurrence, bool sound);
    QString line(const ReminderOccurrence& occurrence);
    void catVisibilityChanged(bool visible);
    bool isActive(const ReminderOccurrence& occurrence) const;

    void observeSystemSignals();
    void screenLocked();
    void screenUnlocked();
    void lockSignal(bool locked, bool recheck);
    void reconcileLifecycleState();
    void pollIdle();
    void idleSampled(std::optional<double> seconds);
    std::optional<bool> sessionLocked() const;


    SettingsStore& store_;
    HistoryStore& history_;
    ReminderCat& cat_;
    ReminderBubble& bubble_;
    NotificationPresenting& notifications_;
    Signals signals_;
    const Calendar& calendar_;
    const Clock& clock_;
    ReminderScheduler scheduler_;

    bool idleDetectionAvailable_ = true;
    std::optional<PresentationChoice> activeChoice_;
    IdleMonitor idleMonitor_;
    std::unique_ptr<CoordinatorTimer> wakeupTimer_;
    std::unique_ptr<CoordinatorTimer> idleTimer_;
    std::vector<std::unique_ptr<CoordinatorTimer>> lockRechecks_;
    std::optional<Arming> lastArm_;
    std::vector<QMetaObject::Connection> observers_;
    std::unique_ptr<SettingsObservation> preferencesObservation_;
    std::optional<Date> lastPruneDay_;
    std::deque<SchedulerEvent> queuedEvents_;
    bool isProcessing_ = false;
    bool isScreenLocked_ = false;
    bool isAsleep_ = false;
    bool started_ = false;
    QHash<QUuid, QString> occurrenceLines_;
};

}  // namespace whiskerly
