/*
 * Drives a focus and break timer and turns what it reports into effects: history, streak, level,
 * bubbles, sounds, the cat's nap and the hold on reminders. Operations, the once-a-second tick and
 * changes of presence go to `timer_`, and the events it returns pass through `handle()`, which
 * runs a handler for each, then syncs the tick and publishes. `publish()` mirrors the timer into
 * fields with change signals, and `refreshToday()` does the same for what comes from the history
 * and the stored records. Handlers that change the phase raise `phaseSerial_`, so that callbacks
 * from an earlier phase can tell they are late. Cheers wait in `pendingCheers_` until a bubble has
 * room for them.
 */
#include "Focus/FocusController.h"

#include "Bubbles/DrawnBubbleView.h"
#include "Bubbles/SpeechBubbleController.h"
#include "Focus/FocusCat.h"
#include "Focus/FocusHistoryStore.h"
#include "Focus/FocusStreak.h"
#include "Focus/FocusSummary.h"
#include "Focus/HealthyBreak.h"
#include "Focus/TakeTheBreak.h"
#include "Lines/LineVoiceName.h"
#include "Platform/InputIdleTime.h"
#include "Platform/Overloaded.h"
#include "Platform/SessionEvents.h"
#include "Reminders/NotificationPresenting.h"
#include "Reminders/ReminderCoordinator.h"
#include "Reminders/ScreenLockCheck.h"
#include "Settings/SettingsStore.h"

#include <QPointer>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace whiskerly {

namespace {

// The phases that need the tick. A paused focus counts too: its ticks are what notices that the
// user is back.
bool isRunningPhase(FocusPhase phase) { return phase == FocusPhase::focus || isBreak(phase); }

// The phases from which `start()` may begin, and in which a cheer may have a bubble of its own.
bool isIdleOrReady(FocusPhase phase) { return phase == FocusPhase::idle || phase == FocusPhase::ready; }

}  // namespace

FocusController::FocusController(SettingsStore& store, FocusHistoryStore& history, ReminderCoordinator& coordinator,
                                 FocusCat& cat, NotificationPresenting& notifications, const Calendar& calendar,
                                 const Clock& clock, Signals systemSignals, BubblePresenterServices bubbles,
                                 QObject* parent)
    : QObject(parent),
      store_(store),
      history_(history),
      coordinator_(coordinator),
      cat_(cat),
      notifications_(notifications),
      calendar_(calendar),
      clock_(clock),
      signals_(systemSignals),
      bubble_(std::make_unique<SpeechBubbleController>(BubbleKind::focus, std::move(bubbles))) {
    makeTimer = [] { return std::make_unique<QtCoordinatorTimer>(); };
    const AppPreferences launch = store_.preferences();
    configuration_ = launch.focus;
    observedSchedule_ = launch.schedule;
    cycle_ = FocusCycle(FocusPhase::idle, 0, 0, configuration_);
    refreshToday();
    publish();
    observeSystemSignals();
    // The observer is added only after the first `refreshToday()`, so records stored there do not
    // come back through `settingsChanged()`. The QPointer turns null when this object dies, which
    // makes a late callback do nothing.
    QPointer<FocusController> self(this);
    preferencesObservation_ = store_.addObserver([self](const AppPreferences& preferences) {
        if (self) self->settingsChanged(preferences);
    });
}

FocusController::~FocusController() {
    tickTimer_.reset();
    removeObservers();
}

// Sets the field before it emits, so a slot that reads it sees the new value. An equal value emits
// nothing, which is why `publish()` can run every second without waking listeners for unchanged
// fields.
template <typename T>
void FocusController::assign(T& field, const T& value, void (FocusController::*changed)()) {
    if (field == value) return;
    field = value;
    Q_EMIT(this->*changed)();
}

FocusSettings FocusController::settings() const { return store_.preferences().focus; }

void FocusController::setConfirmingStop(bool confirming) {
    assign(confirmingStop_, confirming, &FocusController::confirmingStopChanged);
}

// Refreshes only when something the day's numbers depend on has changed: the focus settings, the
// breaks goal or the schedule. Storing a streak, level or lifetime record changes none of these,
// so the writes `refreshToday()` makes itself do not set off another refresh.
void FocusController::settingsChanged(const AppPreferences& preferences) {
    // The configuration is taken over before `publish()` below, which builds the cycle from
    // `configuration_` and not from the store.
    const bool configurationChanged = configuration_ != preferences.focus;
    if (configurationChanged)
        assign(configuration_, preferences.focus, &FocusController::configurationChanged);
    // The goal as refreshToday() publishes it: at least 1.
    const int breaksGoal = int(std::max<qint64>(1, preferences.reminders.totalDailyGoal()));
    if (configurationChanged || scoreParts_.breaks.goal != breaksGoal || observedSchedule_ != preferences.schedule) {
        // Noted before the refresh, so a notification that arrives during it finds the schedule
        // already handled.
        observedSchedule_ = preferences.schedule;
        refreshToday();
        publish();
    }
    // Turning focus off stops whatever runs, as a user stop does.
    if (!preferences.focus.enabled && timer_.phase() != FocusPhase::idle) performStop();
}

// --- operations ---

void FocusController::start() {
    // Ready is the state after a break, idle the one after a stop. In a running focus or break a
    // late "Start" does nothing.
    if (!settings().enabled || !isIdleOrReady(timer_.phase())) return;
    cancelDeferredHold();
    pausedByUser_ = pausedByPresence_ = idleAway_ = false;
    // Also a cheer the stage still holds back: it must not show once the focus runs.
    bubble_->withdraw();
    handle(timer_.start(clock_.now(), settings(), QUuid::createUuid()));
}

// Only a focus can be paused, not a break. A pause by hand leaves the reminders held, but ends the
// nap and calls `onFocusEnded`; resuming begins the nap and calls `onFocusStarted` again.
void FocusController::pauseOrResume() {
    if (timer_.phase() != FocusPhase::focus) return;
    if (!timer_.isPaused()) {
        // A focus whose time is up ends as it would have on its own.
        handle(timer_.tick(clock_.now(), settings()));
        // The tick may just have ended the focus, and `handle()` has then already begun what
        // follows, so there is nothing left to pause.
        if (timer_.phase() != FocusPhase::focus || !timer_.pause(clock_.now())) return;
        // Set only once the pause took hold. While it is set, presence neither pauses nor resumes
        // the focus and no idle time is asked for.
        pausedByUser_ = true;
        if (cat_.isNapping()) cat_.endNap();
        // A stop during this pause calls the hook a second time with no start between, so it must
        // bear repeated calls.
        if (onFocusEnded) onFocusEnded();
        publish();
        return;
    }
    // Resuming by hand also overrides a pause made by presence. With `idleAway_` cleared, the next
    // idle reading is judged as if the user had been at the desk.
    pausedByPresence_ = idleAway_ = pausedByUser_ = false;
    timer_.resume(clock_.now());
    cat_.beginNap();
    if (onFocusStarted) onFocusStarted();
    playFocusChime();
    publish();
}

void FocusController::stop() {
    if (timer_.phase() != FocusPhase::idle) performStop();
}

// The shared way to stop, for the user, for focus being turned off and for quitting. The rest of
// the clean-up happens in `stopped()`, when the timer's events come back through `handle()`.
void FocusController::performStop() {
    setConfirmingStop(false);
    pausedByUser_ = pausedByPresence_ = idleAway_ = false;
    handle(timer_.stop(clock_.now(), settings()));
}

// No phase check here: if the timer returns no events, `handle()` only syncs the tick and
// publishes.
void FocusController::skipBreak() { handle(timer_.skipBreak(clock_.now())); }

// The order matters. `quitting_` comes first, so no end of the hold is sent that could let a
// reminder out. Ticks, system signals and the settings observer go next, so none of them can step
// in. The stop comes last and can still record a session.
void FocusController::appWillQuit() {
    quitting_ = true;
    tickTimer_.reset();
    removeObservers();
    preferencesObservation_.reset();
    bubble_->withdraw();
    if (timer_.phase() != FocusPhase::idle) performStop();
}

// --- the event loop ---

void FocusController::handle(const std::vector<FocusEvent>& events) {
    // Events are handled in the timer's order. When a focus runs out, its session has to be
    // finished before the break starts: `sessionFinished()` queues the streak cheer that
    // `breakStarted()` puts in its bubble.
    for (const FocusEvent& event : events) {
        std::visit(Overloaded{
                       [this](const FocusEvents::SessionFinished& e) { sessionFinished(e.session); },
                       [this](const FocusEvents::BreakStarted& e) { breakStarted(e.isLong); },
                       [this](const FocusEvents::FocusStarted&) { focusStarted(); },
                       [this](const FocusEvents::BreakEnded&) { breakEnded(); },
                       [this](const FocusEvents::Stopped&) { stopped(); },
                   },
                   event);
    }
    // Pause reasons belong to one focus. Left set, `idleAway_` would make the next focus begin as
    // if the user were away. Cleared before `publish()`, which shows `pausedByPresence_`.
    if (timer_.phase() != FocusPhase::focus) pausedByUser_ = pausedByPresence_ = idleAway_ = false;
    syncTickTimer();
    publish();
}

void FocusController::sessionFinished(const FocusSession& session) {
    // An unwritable history keeps the session in memory (and logs): the streak still sees it.
    history_.append(session);
    // A session cut short is kept in the history but earns no streak, level or lifetime credit.
    if (session.completed) {
        const AppPreferences preferences = store_.preferences();
        // Counts on the day the session ended, which need not be today. The session is already
        // appended, so it is part of the count: with three completed before it, `count` is 4.
        const Date day = calendar_.startOfDay(session.end);
        const int count = FocusSummary::completedCount(history_.sessions(day), {day, calendar_.startOfNextDay(session.end)});
        const auto outcome = FocusStreak::completed(preferences.focusStreak, session.end, count,
                                                    preferences.focus.streakGoal, preferences.schedule, calendar_);
        store_.update([&](AppPreferences& p) { p.focusStreak = outcome.record; });
        // At the front, so the streak's cheer is said before cheers from healthy breaks that are
        // already waiting.
        if (outcome.cheer) pendingCheers_.push_front(*outcome.cheer);
        earn(CatLevel::Earning::focusSession, session.end);
        // Totals not yet started are left alone: `refreshToday()` builds them from the history,
        // which already holds this session, so adding it here would count it twice.
        if (store_.preferences().lifetime.started)
            store_.update([](AppPreferences& p) { p.lifetime.focusSessions += 1; });
    }
    // Runs after the streak is stored, so a day just counted is found as counted and brings no
    // second cheer.
    refreshToday();
}

// A focus holds the reminders and lets the cat nap; Do Not Disturb goes on with it.
void FocusController::focusStarted() {
    ++phaseSerial_;
    cancelDeferredHold();
    coordinator_.enqueue(SchedulerEvent::holdBegan());
    cat_.beginNap();
    if (onFocusStarted) onFocusStarted();
    playFocusChime();
}

void FocusController::breakStarted(bool isLong) {
    // This number stands for this break. Callbacks made below compare it with `phaseSerial_` and
    // do nothing once another phase has begun.
    const int serial = ++phaseSerial_;
    setConfirmingStop(false);
    cat_.endNap();
    // The reminders wait until the break bubble has been read.
    holdDeferred_ = true;
    const std::optional<ReminderKind> kind = coordinator_.healthyBreakKind();
    const bool reminderUp = reminderShown();
    std::optional<StreakCheer> cheer;
    // A cheer is taken only if a bubble will carry it. When a reminder already asks for the break,
    // it stays queued, for instance for the ready bubble.
    if (!pendingCheers_.empty() && !(kind && reminderUp)) {
        cheer = pendingCheers_.front();
        pendingCheers_.pop_front();
    }
    if (kind && reminderUp) {
        // The reminder on screen already asks for the break.
        scheduleTakeTheBreakCheck();
        // No break bubble is coming, so there is nothing to wait for and the reminders are let go
        // at once.
        releaseDeferredHold();
        if (onFocusEnded) onFocusEnded();
        return;
    }
    QString text = HealthyBreak::bubbleText(isLong, kind);
    if (cheer) text += QLatin1Char(' ') + whiskerly::text(*cheer);

    QPointer<FocusController> self(this);
    Message message;
    message.text = text;
    if (kind) {
        message.primary = QStringLiteral("Doing it");
        message.onPrimary = [self, kind = *kind] {
            if (self) self->coordinator_.completeFromBreak(kind);
        };
        message.secondary = QStringLiteral("Later");
        message.onSecondary = [self] {
            if (self && self->onPutOffBreak) self->onPutOffBreak();
        };
        message.duration = habitBreakBubbleSeconds;
    } else {
        message.secondary = QStringLiteral("Dismiss");
        message.duration = breakBubbleSeconds;
    }
    // Without the serial, a bubble closing late could release the hold of a later break before
    // that one's bubble has been read.
    message.onClose = [self, serial] {
        if (self && self->phaseSerial_ == serial) self->releaseDeferredHold();
    };
    message.stillWanted = whilePhase(serial);
    // Copied out because `say()` takes the message by move, and the fallback below still needs the
    // time.
    const double duration = message.duration;
    const Said said = say(std::move(message));
    playCheerOrChime(cheer.has_value());
    scheduleTakeTheBreakCheck();
    if (said == Said::bubble) {
        // Only for a bubble, whose "Doing it" button can complete the reminder and whose closing
        // ends the hold.
        if (kind) coordinator_.waitForBreak();
        // The stage may hold the bubble back or drop it: the hold ends all the same.
        holdFallback_ = makeTimer();
        holdFallback_->start(duration + holdFallbackSlack, tickInterval, false, [self] {
            if (self) self->releaseDeferredHold();
        });
    } else {
        // A notification reports no closing, and with nothing shown there is nothing to read, so
        // the hold ends right away.
        releaseDeferredHold();
    }
    if (onFocusEnded) onFocusEnded();
}

void FocusController::breakEnded() {
    const int serial = ++phaseSerial_;
    takeTheBreakTimer_.reset();
    // Does nothing if the break bubble has already closed. If it is still open, or the break was
    // skipped early, this lets the reminders go.
    releaseDeferredHold();
    const bool reminderUp = reminderShown();
    std::optional<StreakCheer> cheer;
    if (!pendingCheers_.empty() && !reminderUp) {
        cheer = pendingCheers_.front();
        pendingCheers_.pop_front();
    }
    // A reminder on screen takes the place of the ready bubble. The timer is still ready, and a
    // waiting cheer stays in the queue.
    if (reminderUp) return;
    const QString ready = QStringLiteral("Ready to focus?");
    QPointer<FocusController> self(this);
    Message message;
    message.text = cheer ? whiskerly::text(*cheer) + QLatin1Char(' ') + ready : ready;
    message.primary = QStringLiteral("Start");
    // Also from a notification answered later: start() does what the phase then allows.
    message.onPrimary = [self] {
        if (self) self->start();
    };
    message.secondary = QStringLiteral("Not now");
    message.duration = readyBubbleSeconds;
    message.stillWanted = whilePhase(serial);
    say(std::move(message));
    playCheerOrChime(cheer.has_value());
}

// Ends whatever ran, from any phase. Cheers still queued are kept and can be said later.
void FocusController::stopped() {
    ++phaseSerial_;
    setConfirmingStop(false);
    cancelDeferredHold();
    takeTheBreakTimer_.reset();
    // Sent even without a hold (a stop in ready); at quit the coordinator's own stop ends it.
    if (!quitting_) coordinator_.enqueue(SchedulerEvent::holdEnded());
    // Also a reason left behind by a cat woken some other way, which would keep the next
    // focus from napping.
    cat_.endNap();
    bubble_->withdraw();
    if (onFocusEnded) onFocusEnded();
}

// Forgets the hold without telling the coordinator, for callers that begin a new one or send its
// end themselves.
void FocusController::cancelDeferredHold() {
    holdDeferred_ = false;
    holdFallback_.reset();
}

// The bubble's closing, the fallback timer, the end of the break and the paths without a bubble
// all come here. The flag lets only the first of them send the end, so each break ends its hold at
// most once.
void FocusController::releaseDeferredHold() {
    if (!holdDeferred_) return;
    cancelDeferredHold();
    // Quitting: no reminder may come out in the last moment; the coordinator's stop ends it.
    if (!quitting_) coordinator_.enqueue(SchedulerEvent::holdEnded());
}

// Builds a check that stays true only during the phase with this serial. Made in phase 5, it turns
// false for good once the next phase raises the number to 6. The second argument also asks that no
// reminder and no bubble is on screen.
std::function<bool()> FocusController::whilePhase(int serial, bool onlyWhenNothingShows) {
    QPointer<FocusController> self(this);
    return [self, serial, onlyWhenNothingShows] {
        if (!self || self->phaseSerial_ != serial) return false;
        return !onlyWhenNothingShows || (!self->reminderShown() && !self->bubble_->panel());
    };
}

void FocusController::scheduleTakeTheBreakCheck() {
    takeTheBreakTimer_ = makeTimer();
    QPointer<FocusController> self(this);
    // The tolerance lets it ride the break's tick.
    takeTheBreakTimer_->start(TakeTheBreak::checkAfter, tickInterval, false, [self] {
        if (self) self->takeTheBreakCheck();
    });
}

void FocusController::takeTheBreakCheck() {
    // Checked before the idle time is asked for and again when the answer comes, since the screen
    // may change in between.
    if (!isBreak(timer_.phase()) || cat_.isHidden() || reminderShown() || bubble_->panel()) return;
    // Without a source of idle time there is no telling whether the user is still working, so
    // nothing is said.
    if (!signals_.idleTime) return;
    QPointer<FocusController> self(this);
    const int serial = phaseSerial_;
    signals_.idleTime->sample([self, serial](std::optional<double> seconds) {
        if (self) self->takeTheBreakSampled(serial, seconds);
    });
}

void FocusController::takeTheBreakSampled(int serial, std::optional<double> idleSeconds) {
    // The answer may come late: it counts only for the same break with nothing else on screen.
    if (!whilePhase(serial, true)() || cat_.isHidden()) return;
    // Speaks only on a usable reading that shows recent input. The finite check is needed because
    // NaN fails both comparisons and would otherwise pass as still working.
    if (!idleSeconds || !std::isfinite(*idleSeconds) || *idleSeconds < 0 ||
        *idleSeconds >= TakeTheBreak::stillWorkingIdle)
        return;
    Message message;
    message.text = TakeTheBreak::line();
    message.secondary = QStringLiteral("Thanks!");
    message.duration = takeTheBreakSeconds;
    message.stillWanted = whilePhase(serial, true);
    say(std::move(message));
    playFocusChime();
}

// Says the line in a bubble by the cat, or as a notification when the cat is out of view. The
// result tells the caller which, because only a bubble can call `onClose`.
FocusController::Said FocusController::say(Message message) {
    const QString line = lineVoice(store_).apply(message.text);
    if (cat_.isOutOfView()) {
        const AppPreferences preferences = store_.preferences();
        if (!preferences.reminders.notificationsEnabled ||
            notifications_.authorization() != NotificationAuthorization::authorized)
            return Said::nothing;
        // A notification carries just the primary action. `onSecondary`, `onClose` and
        // `stillWanted` are dropped, so no caller may rely on them to finish its work.
        notifications_.postMessage(QStringLiteral("focus"), QStringLiteral("Mewtide"), line,
                                   MessageButtonLayouts::matching(message.primary, message.secondary),
                                   message.primary ? std::move(message.onPrimary) : std::function<void()>{});
        return Said::notification;
    }
    SpeechBubbleController::Request request;
    request.text = line;
    request.buttonTitle = message.primary;
    request.onButton = std::move(message.onPrimary);
    request.secondaryTitle = message.secondary;
    request.onSecondary = std::move(message.onSecondary);
    request.duration = message.duration;
    request.above = cat_.anchor();
    request.onClose = std::move(message.onClose);
    // `stillWanted` goes along so that a bubble held back can be dropped if its moment has passed.
    bubble_->show(std::move(request), std::move(message.stillWanted));
    return Said::bubble;
}

// A cheer's sound takes the place of the chime, so the two never play together. With cheer sounds
// off, the chime plays under its own setting.
void FocusController::playCheerOrChime(bool cheerTaken) {
    const AppPreferences preferences = store_.preferences();
    if (cheerTaken && preferences.cheerSound) {
        if (playSound) playSound(preferences.soundChoices.cheer);
        return;
    }
    playFocusChime();
}

// Makes the tick exist exactly while a phase runs. Only `handle()` calls it, so a change of phase
// has to go through there; pausing and resuming keep the phase and need no sync.
void FocusController::syncTickTimer() {
    const bool needed = isRunningPhase(timer_.phase());
    if (needed && !tickTimer_) {
        tickTimer_ = makeTimer();
        QPointer<FocusController> self(this);
        // The tolerance lets the tick ride the wake-ups the application makes anyway.
        tickTimer_->start(tickInterval, tickTolerance, true, [self] {
            if (self) self->secondTick();
        });
    } else if (!needed && tickTimer_) {
        tickTimer_->stop();
        tickTimer_.reset();
    }
}

void FocusController::secondTick() {
    // Most ticks end nothing: the publish below is then the only one.
    if (const auto events = timer_.tick(clock_.now(), settings()); !events.empty()) handle(events);
    // Asked after the events are handled, as the tick may just have ended the focus. Breaks are
    // not paused by presence.
    if (timer_.phase() == FocusPhase::focus) presenceTick();
    publish();
}

void FocusController::publish() {
    const Date now = clock_.now();
    const double remaining = timer_.remaining(now);
    const double duration = timer_.phaseDuration();
    // With 1500 seconds in all and 375 left, progress is 1 - 0.25 = 0.75. A phase without a
    // duration gives 0 instead of a division by zero.
    const double progress = duration > 0 ? std::clamp(1 - remaining / duration, 0.0, 1.0) : 0.0;
    // Fields change one after another: a slot on `phaseChanged` still finds the old `remaining_`
    // and `progress_`.
    assign(phase_, timer_.phase(), &FocusController::phaseChanged);
    assign(isPaused_, timer_.isPaused(), &FocusController::isPausedChanged);
    assign(isAwayPaused_, pausedByPresence_, &FocusController::isAwayPausedChanged);
    assign(remaining_, remaining, &FocusController::remainingChanged);
    assign(progress_, progress, &FocusController::progressChanged);
    // The mirror of the stored focus settings, kept in step by the settings observer.
    FocusCycle cycle(timer_.phase(), timer_.completedInCycle(), progress, configuration_);
    if (!(cycle == cycle_)) {
        cycle_ = std::move(cycle);
        Q_EMIT cycleChanged();
    }
}

// --- today ---

void FocusController::refreshToday() {
    // Works out the day's numbers anew from the history and the stored records, so calling it
    // again does no harm. It also writes back records that had to be restored, corrected or built
    // for the first time.
    const Date now = clock_.now();
    const Date start = calendar_.startOfDay(now);
    // Old sessions are pruned on the first refresh of a day, not on each one.
    if (lastPruneDay_ != start) {
        lastPruneDay_ = start;
        history_.prune(now);
    }
    const FocusSummary::Range today{start, calendar_.startOfNextDay(now)};
    const std::vector<FocusSession> sessions = history_.sessions(start);
    const int completed = FocusSummary::completedCount(sessions, today);
    std::vector<Date> times;
    for (const FocusSession& session : sessions)
        if (session.completed && today.contains(session.end)) times.push_back(session.end);
    // Sorted here, so the published times do not depend on the order in which the history returns
    // them.
    std::sort(times.begin(), times.end());
    assign(todayCompleted_, completed, &FocusController::todayCompletedChanged);
    assign(todayFocusTimes_, times, &FocusController::todayFocusTimesChanged);

    const AppPreferences stored = store_.preferences();
    // At least 1, since with a goal of 0 a day without any session would count for the streak.
    const int goal = std::max(1, stored.focus.streakGoal);
    // The longer history is read only if a record below has to be built, and then once for all of
    // them.
    std::optional<std::vector<FocusSession>> recent;
    const auto recentSessions = [&]() -> const std::vector<FocusSession>& {
        if (!recent) recent = history_.sessions(now - historyWindow);
        return *recent;
    };

    FocusStreakRecord record = stored.focusStreak;
    // A record without a last day keeps its own best: recent history cannot know what came before.
    if (!record.lastDay || record.bestDayCount == 0)
        record = FocusStreak::restored(record, recentSessions(), goal, stored.schedule, calendar_);
    const bool countedToday = record.lastDay && calendar_.isSameDay(*record.lastDay, now);
    // Catches a goal lowered after the fact: with 3 sessions done, going from 4 to 3 makes today
    // count now and may bring a cheer, which waits in the queue.
    if (completed >= goal && !countedToday) {
        const auto outcome = FocusStreak::completed(record, now, completed, goal, stored.schedule, calendar_);
        record = outcome.record;
        if (outcome.cheer) pendingCheers_.push_front(*outcome.cheer);
    } else if (completed < goal && countedToday) {
        // The reverse: with 3 done and the goal raised from 3 to 5, today no longer counts and is
        // taken back.
        record = FocusStreak::uncounted(record, now, stored.schedule, calendar_);
    }
    if (record != stored.focusStreak) store_.update([&](AppPreferences& p) { p.focusStreak = record; });

    const int streak = FocusStreak::current(record, now, stored.schedule, calendar_);
    assign(streak_, streak, &FocusController::streakChanged);
    assign(bestStreak_, record.best, &FocusController::bestStreakChanged);
    const std::optional<WorkDay> workDay = stored.schedule.day(now, calendar_);
    // Only a day the schedule lists as disabled is a day off; one it has no entry for is not.
    const bool dayOff = workDay && !workDay->enabled;
    // Asked again, because the steps above may have counted today or taken it back since
    // `countedToday`.
    const bool countsToday = record.lastDay && calendar_.isSameDay(*record.lastDay, now);
    assign(streakTodayLine_, FocusStreak::todayLine(streak, countsToday, completed, goal, dayOff),
           &FocusController::streakTodayLineChanged);
    assign(streakDetailLine_,
           FocusStreak::detailLine(streak, record.best, goal, countsToday, dayOff, stored.catName),
           &FocusController::streakDetailLineChanged);

    std::optional<std::vector<ReminderEvent>> events;
    // Reminder events are fetched only while a record still has to be built. Without the hook,
    // unstarted records stay as they are and the next refresh tries again.
    if (reminderHistory && (!stored.catLevel.started || !stored.lifetime.started)) events = reminderHistory();
    CatLevelRecord levelRecord = stored.catLevel;
    if (!levelRecord.started && events) {
        levelRecord = CatLevel::built(recentSessions(), *events, calendar_);
        store_.update([&](AppPreferences& p) { p.catLevel = levelRecord; });
    }
    assign(level_, CatLevel::progress(levelRecord.points), &FocusController::levelChanged);
    LifetimeTotals lifetime = stored.lifetime;
    if (!lifetime.started && events) {
        lifetime = LifetimeTotals::built(recentSessions(), *events, now);
        store_.update([&](AppPreferences& p) { p.lifetime = lifetime; });
    }
    assign(lifetime_, lifetime, &FocusController::lifetimeChanged);

    // Without the hook no breaks count as done, and a negative answer is raised to 0.
    const int breaksDone = healthyDoneToday ? std::max(0, healthyDoneToday()) : 0;
    const FocusScore::Parts parts{{std::max(0, completed), goal},
                                  {breaksDone, int(std::max<qint64>(1, stored.reminders.totalDailyGoal()))}};
    assign(scoreParts_, parts, &FocusController::scorePartsChanged);
    assign(score_, parts.score(), &FocusController::scoreChanged);
    assign(todayFocusedSeconds_, FocusSummary::focusedSeconds(sessions, today),
           &FocusController::todayFocusedSecondsChanged);
}

// Stores the new points and publishes the level at once, without waiting for a refresh.
void FocusController::earn(CatLevel::Earning earning, Date at) {
    const auto result = CatLevel::earn(store_.preferences().catLevel, earning, at, calendar_);
    store_.update([&](AppPreferences& p) { p.catLevel = result.record; });
    assign(level_, CatLevel::progress(result.record.points), &FocusController::levelChanged);
}

void FocusController::earnHealthyBreak(ReminderKind kind, const std::vector<StreakCheer>& cheers) {
    // Compared with the size after the refresh, so a streak cheer that `refreshToday()` adds
    // starts the timer too, while cheers that were already waiting do not.
    const std::size_t queuedBefore = pendingCheers_.size();
    // An unstarted level or lifetime is rebuilt from the history, which holds this break.
    if (store_.preferences().catLevel.started) earn(CatLevel::Earning::healthyBreak, clock_.now());
    if (store_.preferences().lifetime.started) store_.update([kind](AppPreferences& p) { p.lifetime[kind] += 1; });
    pendingCheers_.insert(pendingCheers_.end(), cheers.begin(), cheers.end());
    refreshToday();
    // During a focus or a break the cheers wait for the break's or the ready bubble.
    if (pendingCheers_.size() > queuedBefore && isIdleOrReady(timer_.phase())) showQueuedCheer(firstCheerDelay);
}

void FocusController::showQueuedCheer(double after) {
    // The timer is reused, not replaced: `sayFirstCheer()` calls this from within the timer's own
    // callback, where a new one would destroy the one still running.
    if (!cheerTimer_) cheerTimer_ = makeTimer();
    QPointer<FocusController> self(this);
    cheerTimer_->start(after, 0, false, [self] {
        if (self) self->sayFirstCheer();
    });
}

void FocusController::sayFirstCheer() {
    // If anything stands in the way, the cheer stays queued and no new try is set here. A break's
    // or ready bubble, or the next earned cheer, picks it up.
    if (!isIdleOrReady(timer_.phase()) || reminderShown() || bubble_->panel() || pendingCheers_.empty()) return;
    const StreakCheer cheer = pendingCheers_.front();
    pendingCheers_.pop_front();
    Message message;
    message.text = text(cheer);
    message.secondary = QStringLiteral("Thanks!");
    message.duration = cheerSeconds;
    QPointer<FocusController> self(this);
    // A cheer the stage held back is said only while no focus or break runs.
    message.stillWanted = [self] { return self && isIdleOrReady(self->timer_.phase()); };
    say(std::move(message));
    const AppPreferences preferences = store_.preferences();
    if (preferences.cheerSound && playSound) playSound(preferences.soundChoices.cheer);
    // One cheer per bubble: with three queued, the first is said now and each further one
    // `nextCheerDelay` after the one before.
    if (!pendingCheers_.empty()) showQueuedCheer(nextCheerDelay);
}

void FocusController::playFocusChime() {
    const AppPreferences preferences = store_.preferences();
    if (preferences.soundEnabled && playSound) playSound(preferences.soundChoices.focusChime);
}

// --- the presence pause ---

void FocusController::observeSystemSignals() {
    SessionEvents* session = signals_.session;
    // Without session events there is no word of sleep, locking or user switching; idle time can
    // still pause a focus.
    if (!session) return;
    observers_.push_back(connect(session, &SessionEvents::willSleep, this, [this] {
        asleep_ = true;
        presenceChanged();
    }));
    observers_.push_back(connect(session, &SessionEvents::didWake, this, [this] {
        asleep_ = false;
        // Asked anew, because the lock may have changed during sleep without a signal. No answer
        // counts as unlocked.
        locked_ = sessionLocked().value_or(false);
        presenceChanged();
    }));
    observers_.push_back(connect(session, &SessionEvents::sessionResignedActive, this, [this] {
        sessionInactive_ = true;
        presenceChanged();
    }));
    observers_.push_back(connect(session, &SessionEvents::sessionBecameActive, this, [this] {
        sessionInactive_ = false;
        presenceChanged();
    }));
    // Only the session layer's claims count: it takes them from the owners of the screen
    // saver's and logind's names, never from any program on the bus.
    observers_.push_back(connect(session, &SessionEvents::screenLockClaimed, this,
                                 [this](bool locked) { lockSignal(locked, true); }));
}

void FocusController::removeObservers() {
    // The list is emptied before disconnecting, so the destructor finds nothing left to do after
    // `appWillQuit()`.
    for (const auto& observer : std::exchange(observers_, {})) disconnect(observer);
    lockRechecks_.clear();
}

std::optional<bool> FocusController::sessionLocked() const {
    return signals_.session ? signals_.session->sessionLocked() : std::nullopt;
}

// Takes over a claimed lock state only if the session's own answer confirms it. `recheck` is false
// on the second look, so a claim is looked at twice at most.
void FocusController::lockSignal(bool claimedLocked, bool recheck) {
    if (ScreenLockCheck::confirms(claimedLocked, sessionLocked())) {
        if (locked_ == claimedLocked) return;
        locked_ = claimedLocked;
        presenceChanged();
        return;
    }
    if (!recheck) return;
    // One more look after a second; a claim the session still contradicts is dropped.
    std::erase_if(lockRechecks_, [](const auto& timer) { return !timer->isActive(); });
    auto timer = makeTimer();
    QPointer<FocusController> self(this);
    timer->start(ScreenLockCheck::recheckDelay, 0, false, [self, claimedLocked] {
        if (self) self->lockSignal(claimedLocked, false);
    });
    // Kept until it has fired. Finished timers are swept out when the next recheck is made, so no
    // callback has to destroy its own timer.
    lockRechecks_.push_back(std::move(timer));
}

void FocusController::presenceTick() {
    // A tick proves the machine is awake. The lock state is the one last heard: no question to
    // the bus every second. An unknown state counts as unlocked.
    const bool wasAsleep = std::exchange(asleep_, false);
    const bool tickLocked = signals_.session && signals_.session->lastKnownLocked().value_or(false);
    if (tickLocked != locked_) {
        locked_ = tickLocked;
        presenceChanged();
    } else if (wasAsleep) {
        // Covers a wake whose signal never came: without it a focus paused for sleep could stay
        // paused.
        presenceChanged();
    }
    pollAway();
}

void FocusController::pollAway() {
    // A focus paused by hand is not resumed by input, so its idle time is of no interest.
    if (pausedByUser_ || !signals_.idleTime || idleSampleInFlight_) return;
    // While at the desk, a question is only worth asking once the threshold is within reach:
    // this spares a round trip to the display server on almost every tick. Away, every tick
    // asks, so that input ends the pause within about a second.
    if (!idleAway_ && lastIdleReading_) {
        const auto [seconds, at] = *lastIdleReading_;
        const Date now = clock_.now();
        const double threshold = double(store_.preferences().schedule.idleThresholdMinutes) * 60;
        // Idle time grows no faster than the clock. A reading of 60 seconds taken 100 seconds ago
        // means at most 160 now; against a threshold of 5 minutes, or 300 seconds, no question is
        // needed while 160 is below 300 less the slack. If the clock was set back, the age says
        // nothing and the question is asked.
        if (now >= at && seconds + (now - at) < threshold - idleReadingSlack) return;
    }
    // One question at a time; its answer counts only while the focus still runs as it did.
    idleSampleInFlight_ = true;
    QPointer<FocusController> self(this);
    signals_.idleTime->sample([self](std::optional<double> seconds) {
        if (!self) return;
        // Cleared before the checks below, or an answer that comes after the focus ended would
        // block all later questions.
        self->idleSampleInFlight_ = false;
        if (self->timer_.phase() != FocusPhase::focus || self->pausedByUser_) return;
        self->idleSampled(seconds);
    });
}

void FocusController::idleSampled(std::optional<double> seconds) {
    // Forgotten first, so an unusable answer leaves no reading behind and the next tick asks
    // again.
    lastIdleReading_.reset();
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0) return;
    lastIdleReading_ = std::pair{*seconds, clock_.now()};
    if (idleAway_) {
        // Coming back has its own limit: the pause ends only when there was input a moment ago,
        // not as soon as the reading drops below the away threshold.
        if (*seconds >= backAtTheDeskIdle) return;
        idleAway_ = false;
        presenceChanged();
        return;
    }
    // With a threshold of 5 minutes, a reading of 300 seconds counts as away and 299 does not.
    if (*seconds < double(store_.preferences().schedule.idleThresholdMinutes) * 60) return;
    idleAway_ = true;
    presenceChanged();
}

// Decides from all away reasons together, so callers set their flag first and then call this.
// Unlocking the screen, for example, resumes nothing while the user still counts as idle.
void FocusController::presenceChanged() {
    if (!anyAwayReason()) {
        releasePresencePause();
        publish();
        return;
    }
    // A focus whose time already ran out ends at its scheduled end instead of pausing.
    handle(timer_.tick(clock_.now(), settings()));
    // Looks at the phase again, since the tick above may have moved on to a break.
    applyPresencePause();
    publish();
}

// Leaves a focus that is already paused alone and does not claim that pause, so presence will not
// end it later. Unlike a pause by hand, this one keeps the nap going and does not call
// `onFocusEnded`.
void FocusController::applyPresencePause() {
    if (timer_.phase() != FocusPhase::focus || pausedByUser_ || timer_.isPaused()) return;
    if (timer_.pause(clock_.now())) pausedByPresence_ = true;
}

// Ends only a pause that presence made, and only when the last away reason is gone.
void FocusController::releasePresencePause() {
    if (!pausedByPresence_ || pausedByUser_ || anyAwayReason()) return;
    pausedByPresence_ = false;
    timer_.resume(clock_.now());
}

}  // namespace whiskerly
