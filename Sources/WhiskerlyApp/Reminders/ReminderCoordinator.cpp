/*
 * Turns user answers, system signals, settings changes and timer expiries into scheduler events,
 * handles them one at a time and carries out the effects that come back. A reminder to present
 * goes to the cat's cue and bubble, to a notification or to the menu alone, and the way taken is
 * reported as a further event through the same queue. After a batch the pause is mirrored to the
 * settings, the history is pruned on a new day and the wake-up timer is armed again. start()
 * connects the sources of events and stop() disconnects them, while the scheduler keeps its state.
 */
#include "Reminders/ReminderCoordinator.h"

#include "Reminders/AccessibilityTexts.h"
#include "Focus/HealthyBreak.h"
#include "Platform/InputIdleTime.h"
#include "Platform/Log.h"
#include "Platform/SessionEvents.h"
#include "Platform/TimeEvents.h"
#include "Reminders/NotificationPresenting.h"
#include "Reminders/PauseLength.h"
#include "Reminders/ReminderBubble.h"
#include "Reminders/ReminderCat.h"
#include "Reminders/ScreenLockCheck.h"

#include <QPointer>
#include <cmath>
#include <ctime>
#include <set>

namespace whiskerly {

namespace {

// Setting the wall clock does not move CLOCK_MONOTONIC, and on Linux it stands still during
// suspend; timerFired() relies on this to notice that the wall clock has jumped.
double monotonicSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}  // namespace

ReminderCoordinator::ReminderCoordinator(SettingsStore& store, HistoryStore& history, ReminderCat& cat,
                                         ReminderBubble& bubble, NotificationPresenting& notifications,
                                         Signals systemSignals, const Calendar& calendar, const Clock& clock,
                                         ReminderScheduler::MakeID makeID)
    : store_(store),
      history_(history),
      cat_(cat),
      bubble_(bubble),
      notifications_(notifications),
      signals_(systemSignals),
      calendar_(calendar),
      clock_(clock),
      scheduler_(store.preferences().reminders, store.preferences().schedule, calendar, std::move(makeID)) {
    // Defaults for the sources of time and timers. A different makeTimer has to be in place before
    // start(), which creates the wake-up and idle timers with it.
    wallClock = [] { return SystemClock().now(); };
    uptime = &monotonicSeconds;
    makeTimer = [] { return std::make_unique<QtCoordinatorTimer>(); };
}

ReminderCoordinator::~ReminderCoordinator() = default;

// --- the queue ------------------------------------------------------------------------------

void ReminderCoordinator::enqueue(const SchedulerEvent& event) {
    queuedEvents_.push_back(event);
    drain();
}

// Applies the given effects first, then handles events in order of arrival until none is left,
// including those added on the way. For example, when present() settles on the menu alone it
// enqueues a presented event in the middle of apply(); the remaining effects of that list are
// applied before the scheduler sees it.
void ReminderCoordinator::drain(const std::vector<SchedulerEffect>& startingWith) {
    // A call made while a batch runs (from an effect or a callback inside it) only leaves its
    // event in the queue; the running batch handles it in order.
    if (isProcessing_) return;
    isProcessing_ = true;
    apply(startingWith);
    while (!queuedEvents_.empty()) {
        // Copied before the pop destroys the original. The clock is read for each event, as
        // effects of the previous one may have taken time.
        const SchedulerEvent event = queuedEvents_.front();
        queuedEvents_.pop_front();
        const Date now = clock_.now();
        qCDebug(Log::reminders).noquote() << "handling" << event.name();
        apply(scheduler_.handle(event, now));
    }
    // Cleared before the closing steps, so that an event they cause is handled by a nested drain
    // instead of lying in the queue with no batch running to take it.
    isProcessing_ = false;
    // The pause written here comes straight back through our settings observer as a nested
    // drain, before the prune below.
    syncPausedUntil();
    pruneIfNewDay(clock_.now());
    armTimer();
    // Called through a copy, so that a callback which replaces onChange does not destroy the
    // function that is still running. The other callbacks here follow the same pattern.
    if (auto changed = onChange) changed();
}

void ReminderCoordinator::apply(const std::vector<SchedulerEffect>& effects) {
    for (const SchedulerEffect& effect : effects) {
        if (const auto* present = effect.asPresent()) {
            // The local pointer hides the method of the same name, hence the explicit this.
            this->present(present->occurrence);
        } else if (const auto* dismiss = effect.asDismiss()) {
            // Every channel is cleared whichever one was chosen: a cue may still be waiting, and a
            // showing may have moved between bubble and notification.
            bubble_.dismiss();
            cat_.dropPendingCue();
            notifications_.remove(dismiss->id);
            activeChoice_.reset();
        } else if (const auto* record = effect.asRecord()) {
            // Only a break the history kept is handed on: statistics must not count a break
            // that is not on record.
            const bool recorded = history_.append(record->event);
            if (!recorded) {
                qCInfo(Log::reminders).noquote() << "History refused" << toString(record->event.action) << "of"
                                                 << toString(record->event.kind);
            } else if (record->event.action == ReminderAction::completed) {
                if (auto completed = onCompleted) completed(record->event);
            }
        }
    }
}

void ReminderCoordinator::syncPausedUntil() {
    // The scheduler owns the pause; the settings only mirror it.
    const std::optional<Date> pausedUntil = scheduler_.pausedUntil();
    // This comparison also ends the round trip: the update returns as settingsChanged, and the
    // drain for that event finds the two values equal and writes nothing.
    if (store_.preferences().schedule.pausedUntil == pausedUntil) return;
    store_.update([pausedUntil](AppPreferences& preferences) { preferences.schedule.pausedUntil = pausedUntil; });
}

void ReminderCoordinator::pruneIfNewDay(Date now) {
    const Date day = calendar_.startOfDay(now);
    // Any different day counts, not just a later one, so a clock set back to yesterday prunes as
    // well.
    if (lastPruneDay_ == day) return;
    lastPruneDay_ = day;
    history_.prune(now);
}

void ReminderCoordinator::armTimer() {
    if (!wakeupTimer_) return;  // not started, or stopped
    wakeupTimer_->stop();
    const Date now = clock_.now();
    const std::optional<Date> wakeup = scheduler_.nextWakeup(now);
    if (!wakeup) return;
    // A wake-up that is already overdue gives a negative difference, say -5 seconds; the lower
    // bound turns it into a short wait, so that it still arrives through the timer.
    const double interval = std::max(*wakeup - now, shortestWakeup);
    // Both clocks are read together, so that timerFired() can compare how far each has moved since
    // this moment.
    lastArm_ = Arming{wallClock(), uptime()};
    qCDebug(Log::reminders) << "next wake-up in" << interval << "s";
    QPointer<ReminderCoordinator> self(this);
    // The permitted delay grows in proportion to the interval until longestTolerance caps it, so
    // long waits may be late by more than short ones, within a limit.
    wakeupTimer_->start(interval, std::min(interval * toleranceShare, longestTolerance), false, [self] {
        if (self) self->timerFired();
    });
}

void ReminderCoordinator::timerFired() {
    // Missed wake and unlock signals are made good first, so that the scheduler hears of them
    // before the tick.
    reconcileLifecycleState();
    if (lastArm_) {
        const double wall = wallClock() - lastArm_->wall;
        const double up = uptime() - lastArm_->uptime;
        // If the clock is set one hour ahead during a wait of 600 seconds, wall is 4200 and up is
        // 600, so 3600 is compared with the limit. Set one hour back, wall is -3000 and the
        // absolute difference is again 3600. A suspend looks like a jump ahead.
        if (std::abs(wall - up) > clockDivergenceLimit) {
            qCInfo(Log::reminders) << "Wall clock diverged from uptime; resetting reminder intervals";
            enqueue(SchedulerEvent::clockChanged());
            // clockChanged takes the place of the tick; the drain it caused has already armed the
            // timer again.
            return;
        }
    }
    enqueue(SchedulerEvent::tick());
}

// --- life cycle -------------------------------------------------------------------------------

void ReminderCoordinator::start() {
    // A repeated call must not connect the signals or add the settings observer a second time.
    if (started_) return;
    started_ = true;
    // Done before anything of this run can be posted, so it removes only notifications that were
    // there beforehand.
    notifications_.removeAll();
    pruneIfNewDay(clock_.now());

    QPointer<ReminderCoordinator> self(this);
    bubble_.onAction = [self](ReminderUserAction action, QUuid id) {
        if (self) self->perform(action, id, ReminderEventSource::bubble);
    };
    notifications_.onAction = [self](ReminderUserAction action, QUuid id) {
        if (self) self->perform(action, id, ReminderEventSource::notification);
    };
    cat_.onVisibilityChanged = [self](bool visible) {
        if (self) self->catVisibilityChanged(visible);
    };
    preferencesObservation_ = store_.addObserver([self](const AppPreferences& preferences) {
        if (self) self->enqueue(SchedulerEvent::settingsChanged(preferences.reminders, preferences.schedule));
    });
    observeSystemSignals();

    // From here on armTimer() has a timer to work with; until now it returned without scheduling
    // anything.
    wakeupTimer_ = makeTimer();
    idleTimer_ = makeTimer();
    idleTimer_->start(idlePollInterval, 0, true, [self] {
        if (self) self->pollIdle();
    });
    // Comes last because its effects may present a reminder at once: the answer handlers, system
    // signals and timers must all be ready by then.
    enqueue(SchedulerEvent::launched());
}

void ReminderCoordinator::stop() {
    if (!started_) return;
    started_ = false;
    // Without this timer armTimer() returns early, so an event enqueued after stop() is still
    // handled but schedules no wake-up.
    wakeupTimer_.reset();
    idleTimer_.reset();
    lockRechecks_.clear();
    for (const auto& connection : observers_) disconnect(connection);
    observers_.clear();
    preferencesObservation_.reset();
    // The handlers go before the notifications and the bubble are taken down, so that closing them
    // cannot come back as an answer from the user.
    bubble_.onAction = nullptr;
    notifications_.onAction = nullptr;
    cat_.onVisibilityChanged = nullptr;
    notifications_.removeAll();
    bubble_.dismiss();
    cat_.dropPendingCue();
}

// The stored number of hours is brought into range here, because pauseFor() uses its argument as
// it is.
void ReminderCoordinator::pauseForChosenLength() { pauseFor(PauseLength::clamped(store_.preferences().pauseHours)); }

void ReminderCoordinator::pauseFor(qint64 hours) {
    // Counts elapsed time, not calendar time: 2 hours end 7200 seconds from now, even across a
    // daylight saving change.
    enqueue(SchedulerEvent::pause(clock_.now() + double(hours) * 3600.0));
}

void ReminderCoordinator::resume() { enqueue(SchedulerEvent::resume()); }

// --- queries ----------------------------------------------------------------------------------

std::vector<ReminderEvent> ReminderCoordinator::eventsToday() const {
    // Read once, so that all events are compared with the same day even if midnight passes during
    // the loop.
    const Date now = clock_.now();
    std::vector<ReminderEvent> today;
    // The limit applies before the day is checked, so it also bounds the length of the result.
    for (const ReminderEvent& event : history_.recent(eventsTodayLimit))
        if (calendar_.isSameDay(event.timestampUTC, now)) today.push_back(event);
    return today;
}

bool ReminderCoordinator::hasActiveReminder() const { return snapshot().active.has_value(); }

// The choice alone does not prove that a reminder is active, so the scheduler is asked as well.
bool ReminderCoordinator::isPresentedMenuOnly() const {
    return activeChoice_ == PresentationChoice::menuOnly && snapshot().active.has_value();
}

// Delayed callbacks ask this before acting, since the reminder they were made for may have been
// answered or replaced while they waited.
bool ReminderCoordinator::isActive(const ReminderOccurrence& occurrence) const {
    return snapshot().active == occurrence;
}

// --- presentation -----------------------------------------------------------------------------

void ReminderCoordinator::report(const ReminderOccurrence& occurrence, PresentationChoice choice) {
    enqueue(SchedulerEvent::presented(occurrence.id, channel(choice)));
}

// Chooses the way to show a reminder. With the cat out of view it tries a notification if that is
// authorized and enabled, and otherwise settles for the menu and reports so at once. With the cat
// in view it queues a cue, and the bubble follows in cueStarted().
void ReminderCoordinator::present(const ReminderOccurrence& occurrence) {
    // The check below uses what the presenter knows now; the refresh counts from the next one.
    notifications_.refreshAuthorization();
    QPointer<ReminderCoordinator> self(this);
    if (cat_.isOutOfView()) {
        const ReminderSettings reminders = store_.preferences().reminders;
        if (notifications_.authorization() == NotificationAuthorization::authorized &&
            reminders.notificationsEnabled) {
            // Nothing is reported yet: the outcome arrives in notificationPosted(), which looks at
            // the cat again because it may have come into view by then.
            notifications_.post(occurrence, line(occurrence), reminders.snoozeMinutes, reminders.playsSound,
                                [self, occurrence](bool success) {
                                    if (self) self->notificationPosted(occurrence, success);
                                });
        } else {
            // Set before the report, because the drain ends in onChange and a listener may then
            // ask isPresentedMenuOnly().
            activeChoice_ = PresentationChoice::menuOnly;
            report(occurrence, PresentationChoice::menuOnly);
        }
        return;
    }
    cat_.queueCue(ReminderCat::reminderWaiting(), [self, occurrence] {
        if (self) self->cueStarted(occurrence);
    });
}

void ReminderCoordinator::cueStarted(const ReminderOccurrence& occurrence) {
    if (!isActive(occurrence)) return;  // the showing ended while the cue waited
    // Asks for hidden rather than out of view: a cat that is merely on another desktop still gets
    // its bubble.
    if (cat_.isHidden()) {
        activeChoice_ = PresentationChoice::menuOnly;
    } else {
        activeChoice_ = PresentationChoice::bubble;
        showBubble(occurrence, true);
    }
    report(occurrence, PresentationChoice::bubble);
}

void ReminderCoordinator::notificationPosted(const ReminderOccurrence& occurrence, bool success) {
    const SchedulerSnapshot now = snapshot();
    if (now.active != occurrence || now.activeIsPresented) {
        // Too late: the showing ended or was reported another way. Leave nothing behind.
        if (success) notifications_.remove(occurrence.id);
        return;
    }
    // The cat came into view while the notification was being posted. The bubble takes over and
    // the notification goes, so that the reminder does not show twice.
    if (!cat_.isOutOfView()) {
        if (success) notifications_.remove(occurrence.id);
        activeChoice_ = PresentationChoice::bubble;
        showBubble(occurrence, true);
        report(occurrence, PresentationChoice::bubble);
        return;
    }
    // A failed post is still reported, as menu only, so that the scheduler is not left with a
    // showing that nobody confirms.
    activeChoice_ = success ? PresentationChoice::notification : PresentationChoice::menuOnly;
    report(occurrence, *activeChoice_);
}

void ReminderCoordinator::showBubble(const ReminderOccurrence& occurrence, bool sound) {
    QPointer<ReminderCoordinator> self(this);
    // When the cat's menu is open the whole call is put off and repeated on closing, with the same
    // sound flag; neither sound nor announcement happens before that.
    const bool deferred = bubble_.deferWhileMenuOpen([self, occurrence, sound] {
        if (!self) return;
        // While the menu was open the reminder may have been answered, or the cat hidden and the
        // choice changed; in both cases the bubble must stay away.
        if (self->isActive(occurrence) && self->activeChoice_ == PresentationChoice::bubble)
            self->showBubble(occurrence, sound);
    });
    if (deferred) return;
    // Read after the deferral, so a change to sound or snooze length made in the meantime applies.
    const ReminderSettings reminders = store_.preferences().reminders;
    if (sound && reminders.playsSound) {
        if (auto play = playReminderSound) play();
    }
    bubble_.show(occurrence, line(occurrence), reminders.snoozeMinutes);
    if (auto speak = announce) speak(ReminderAnnouncement::text(occurrence.kind));
}

// Keeps the first text for each occurrence, so a reminder that moves from notification to bubble
// repeats the same words even if lineProvider would now answer differently.
QString ReminderCoordinator::line(const ReminderOccurrence& occurrence) {
    if (const auto known = occurrenceLines_.constFind(occurrence.id); known != occurrenceLines_.constEnd())
        return *known;
    const QString text = lineProvider ? lineProvider(occurrence) : promptText(occurrence.kind);
    occurrenceLines_.insert(occurrence.id, text);
    // Past the limit everything but the current line is forgotten, which keeps the cache bounded;
    // an older occurrence that shows again then gets its text afresh.
    if (occurrenceLines_.size() > occurrenceLineLimit) {
        occurrenceLines_.clear();
        occurrenceLines_.insert(occurrence.id, text);
    }
    return text;
}

void ReminderCoordinator::catVisibilityChanged(bool visible) {
    const SchedulerSnapshot now = snapshot();
    // A showing not yet reported is left to the path that is under way.
    if (!now.active || !now.activeIsPresented) return;
    // The policy turns the current choice into the steps to take and the choice that follows. No
    // event is enqueued, as the reminder was already reported and just changes its place.
    const PresentationUpdate update =
        visible ? PresentationPolicy::onCatShown(activeChoice_) : PresentationPolicy::onCatHidden(activeChoice_);
    for (const PresentationAction action : update.actions) {
        switch (action) {
        case PresentationAction::removeNotification: notifications_.remove(now.active->id); break;
        // Silent, because the reminder has already been presented once.
        case PresentationAction::showBubble: showBubble(*now.active, false); break;
        case PresentationAction::closeBubble: bubble_.dismiss(); break;
        }
    }
    // A bubble deferred by an open menu compares this value when the menu closes, so the new
    // choice has to be stored even though the bubble is not up yet.
    activeChoice_ = update.active;
}

// --- answers ----------------------------------------------------------------------------------

void ReminderCoordinator::perform(ReminderUserAction action, const QUuid& occurrenceID, ReminderEventSource source) {
    switch (action) {
    case ReminderUserAction::snooze:
        enqueue(SchedulerEvent::snoozed(occurrenceID, source));
        // Runs after the event is enqueued and does not depend on whether the occurrence was still
        // active.
        if (auto snoozed = onSnoozed) snoozed();
        return;
    case ReminderUserAction::skip:
        enqueue(SchedulerEvent::skipped(occurrenceID, source));
        if (auto skipped = onSkipped) skipped();
        return;
    case ReminderUserAction::done: {
        std::optional<ReminderKind> kind;
        // Looked up before the event, which may end the showing and take the kind with it. An
        // answer to an occurrence that is no longer active leaves kind empty, and the cat then
        // acts nothing out.
        if (const auto active = snapshot().active; active && active->id == occurrenceID) kind = active->kind;
        enqueue(SchedulerEvent::done(occurrenceID, source));
        // Queued after the drain, so that the dismissal cannot drop it.
        if (kind && !snapshot().active) cat_.queueCue(ReminderCat::reminderCue(*kind), {});
        return;
    }
    }
}

// Records a break chosen in the menu, whether or not its reminder is showing. Answers false,
// changing nothing, when the kind is switched off or a reminder of another kind is active.
bool ReminderCoordinator::doNow(ReminderKind kind) {
    if (!store_.preferences().reminders[kind].enabled) return false;
    if (const auto active = snapshot().active; active && active->kind != kind) return false;
    enqueue(SchedulerEvent::completedEarly(kind, ReminderEventSource::menu));
    // Checked again after the event, which may have made another reminder active: queueCue()
    // replaces a pending cue, so acting out this break could discard the one that reminder is
    // waiting for.
    if (const auto active = snapshot().active; !active || active->kind == kind)
        cat_.queueCue(ReminderCat::reminderCue(kind), {});
    return true;
}

// Unlike doNow(), this goes ahead while a reminder of another kind is active; the break is then
// recorded as usual, but the cat does not act it out as long as a reminder remains active.
void ReminderCoordinator::completeFromBreak(ReminderKind kind) {
    if (!store_.preferences().reminders[kind].enabled) return;
    enqueue(SchedulerEvent::completedEarly(kind, ReminderEventSource::bubble));
    if (!snapshot().active) cat_.queueCue(ReminderCat::reminderCue(kind), {});
}

// Plays the waiting cue with no reminder behind it. During an active reminder it would replace
// that reminder's pending cue, and with it the callback that shows the bubble.
void ReminderCoordinator::waitForBreak() {
    if (!snapshot().active) cat_.queueCue(ReminderCat::reminderWaiting(), {});
}

// Offers nothing during a pause; otherwise the pick is made from the scheduler's due times among
// the enabled kinds.
std::optional<ReminderKind> ReminderCoordinator::healthyBreakKind() const {
    if (snapshot().pausedUntil) return std::nullopt;
    const ReminderSettings reminders = store_.preferences().reminders;
    std::set<ReminderKind> enabled;
    for (const ReminderKind kind : ReminderKinds::allCases)
        if (reminders[kind].enabled) enabled.insert(kind);
    return HealthyBreak::pick(snapshot().dueTimes, enabled);
}

// --- system signals ---------------------------------------------------------------------------

void ReminderCoordinator::observeSystemSignals() {
    // Either source may be null, and its signals are then left out. The connections are collected
    // so that stop() can undo them and a later start() does not receive signals twice.
    if (SessionEvents* session = signals_.session) {
        observers_.push_back(connect(session, &SessionEvents::willSleep, this, [this] {
            // The flag stays set until a wake signal arrives, which is how
            // reconcileLifecycleState() can tell that one was missed.
            isAsleep_ = true;
            idleMonitor_.reset();
            enqueue(SchedulerEvent::willSleep());
        }));
        observers_.push_back(connect(session, &SessionEvents::didWake, this, [this] {
            isAsleep_ = false;
            enqueue(SchedulerEvent::didWake());
        }));
        observers_.push_back(
            connect(session, &SessionEvents::sessionResignedActive, this, [this] { screenLocked(); }));
        observers_.push_back(
            connect(session, &SessionEvents::sessionBecameActive, this, [this] { screenUnlocked(); }));
        // Screen-saver claims are checked against the session's own state.
        observers_.push_back(connect(session, &SessionEvents::screenLockClaimed, this,
                                     [this](bool locked) { lockSignal(locked, true); }));
    }
    if (TimeEvents* time = signals_.time) {
        observers_.push_back(
            connect(time, &TimeEvents::clockChanged, this, [this] { enqueue(SchedulerEvent::clockChanged()); }));
        // A new time zone leaves the instant unchanged but moves the bounds of days and working
        // hours, so it is handled like a changed clock.
        observers_.push_back(
            connect(time, &TimeEvents::timeZoneChanged, this, [this] { enqueue(SchedulerEvent::clockChanged()); }));
    }
}

// An empty answer means that the state is unknown, which is not the same as unlocked.
std::optional<bool> ReminderCoordinator::sessionLocked() const {
    return signals_.session ? signals_.session->sessionLocked() : std::nullopt;
}

// A repeated signal still reaches the scheduler, while onScreenLockChanged hears of real changes
// only. The flag is switched before the callback, so code called from it sees the new state.
void ReminderCoordinator::screenLocked() {
    const bool was = std::exchange(isScreenLocked_, true);
    if (!was) {
        if (auto changed = onScreenLockChanged) changed(true);
    }
    idleMonitor_.reset();
    enqueue(SchedulerEvent::locked());
}

// Needs no reset of the idle monitor: that happened on locking, and pollIdle() requests no samples
// while the screen is locked.
void ReminderCoordinator::screenUnlocked() {
    const bool was = std::exchange(isScreenLocked_, false);
    if (was) {
        if (auto changed = onScreenLockChanged) changed(false);
    }
    enqueue(SchedulerEvent::unlocked());
}

// Acts on a claim once the session's state bears it out. A confirmed claim that matches the known
// state is ignored, so duplicates cause no events.
void ReminderCoordinator::lockSignal(bool locked, bool recheck) {
    if (ScreenLockCheck::confirms(locked, sessionLocked())) {
        if (locked == isScreenLocked_) return;
        if (locked)
            screenLocked();
        else
            screenUnlocked();
        return;
    }
    if (!recheck || !started_) return;
    // One more look after a second; a claim the session still contradicts is dropped.
    std::erase_if(lockRechecks_, [](const auto& timer) { return !timer->isActive(); });
    auto timer = makeTimer();
    QPointer<ReminderCoordinator> self(this);
    timer->start(ScreenLockCheck::recheckDelay, 0, false, [self, locked] {
        if (!self || !ScreenLockCheck::confirms(locked, self->sessionLocked())) return;
        // Another signal may have changed the state during the delay, in which case there is
        // nothing left to do.
        if (locked == self->isScreenLocked_) return;
        if (locked)
            self->screenLocked();
        else
            self->screenUnlocked();
    });
    // Keeps the timer alive until it fires. Finished ones are removed when a later claim schedules
    // a recheck, not from their own callback, where a timer would destroy itself while running;
    // stop() drops them all.
    lockRechecks_.push_back(std::move(timer));
}

// Makes up for wake and unlock signals that did not arrive. Both regular timers call it, since a
// timer that fires shows that the machine is awake.
void ReminderCoordinator::reconcileLifecycleState() {
    if (isAsleep_) {  // a wake signal was missed
        isAsleep_ = false;
        enqueue(SchedulerEvent::didWake());
    }
    if (isScreenLocked_) {
        const std::optional<bool> session = sessionLocked();
        // An unknown state counts as still locked; it takes a definite "not locked" to go on.
        if (!session || *session) return;
        // The unlock was missed.
        isScreenLocked_ = false;
        if (auto changed = onScreenLockChanged) changed(false);
        enqueue(SchedulerEvent::unlocked());
    }
}

void ReminderCoordinator::pollIdle() {
    reconcileLifecycleState();
    if (isScreenLocked_ || isAsleep_) return;
    const SchedulerSnapshot now = snapshot();
    // Outside working hours and during a pause no idle time is sampled, so the idle monitor
    // receives no updates.
    if (!now.isWithinWorkingHours || now.pausedUntil) return;
    if (!signals_.idleTime) {
        idleSampled(std::nullopt);
        return;
    }
    QPointer<ReminderCoordinator> self(this);
    signals_.idleTime->sample([self](std::optional<double> seconds) {
        // The sample may arrive after stop(), so a living coordinator is not enough: it must also
        // still be started.
        if (self && self->started_) self->idleSampled(seconds);
    });
}

void ReminderCoordinator::idleSampled(std::optional<double> seconds) {
    // A missing, infinite, NaN or negative reading counts as unavailable, while 0 is a valid
    // reading.
    const bool usable = seconds && std::isfinite(*seconds) && *seconds >= 0;
    // Compared with the last known state so that the log and onChange report a transition once,
    // not at each poll.
    if (usable != idleDetectionAvailable_) {
        idleDetectionAvailable_ = usable;
        if (!usable) qCCritical(Log::reminders) << "Idle time unavailable; reminders continue on time alone";
        if (auto changed = onChange) changed();
    }
    // The monitor is told of unusable readings too, as an empty value, and an event follows only
    // when it reports a change.
    const auto change = idleMonitor_.update(usable ? seconds : std::nullopt,
                                            store_.preferences().schedule.idleThresholdMinutes);
    if (change) enqueue(SchedulerEvent::from(*change));
}

}  // namespace whiskerly
