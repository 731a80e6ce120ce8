/*
 * Mirrors the stored preferences and the coordinator's state for the settings pages, and turns
 * their choices into store updates. Most setters leave the mirror alone: the change goes through
 * write() to the store, whose observer brings the new record back to observe(). The AI lines,
 * wrap-up and tone setters work the other way round, changing the mirror first and saving it at
 * the matching commit call. Readers hand their new values to a Batch and then call emitAll() with
 * applying_, the counter that makes write() ignore changes coming from the model's own handlers.
 */
#include "Settings/ReminderSettingsViewModel.h"

#include "Platform/Log.h"
#include "Platform/SystemSettings.h"
#include "Reminders/PauseLength.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/SettingsStore.h"

namespace whiskerly {

ReminderSettingsViewModel::ReminderSettingsViewModel(SettingsStore& store, ReminderCoordinator& coordinator,
                                                     NotificationPresenting& notifications,
                                                     AuthorizationChanges authorizationChanges,
                                                     std::function<AILineAvailability()> aiAvailability,
                                                     const SystemSettings* systemSettings, QObject* parent)
    : QObject(parent),
      store_(store),
      coordinator_(coordinator),
      notifications_(notifications),
      availabilityProvider_(std::move(aiAvailability)),
      systemSettings_(systemSettings) {
    // The provider is optional. Without one the availability keeps its initial value, and
    // refresh() skips it too.
    if (availabilityProvider_) aiAvailability_ = availabilityProvider_();
    const AppPreferences preferences = store_.preferences();
    aiLinesEnabled_ = preferences.aiLinesEnabled;
    dailyWrapUpEnabled_ = preferences.dailyWrapUpEnabled;
    lineTone_ = preferences.lineTone;
    catName_ = preferences.catName;
    reminders_ = preferences.reminders;
    schedule_ = preferences.schedule;
    pauseHours_ = PauseLength::clamped(preferences.pauseHours);
    notificationAuthorization_ = notifications_.authorization();
    refresh();

    // The callbacks hold guarded pointers, since the store or the presenter could call them after
    // this object is gone. A QPointer turns null when its object is destroyed.
    QPointer<ReminderSettingsViewModel> self(this);
    observation_ = store_.addObserver([self](const AppPreferences& updated) {
        if (self) self->observe(updated);
    });
    // Only a following model sets the presenter's handler. The assignment replaces whatever
    // handler was there, so two followers of one presenter would not both be told.
    if (authorizationChanges == AuthorizationChanges::follow) {
        QPointer<NotificationPresenting> presenter(&notifications_);
        notifications_.onAuthorizationChange = [self, presenter] {
            if (!self || !presenter) return;
            const NotificationAuthorization now = presenter->authorization();
            // The presenter may report without a real change; the signal is kept for a state that
            // differs from the mirror.
            if (self->notificationAuthorization_ == now) return;
            self->notificationAuthorization_ = now;
            Q_EMIT self->notificationAuthorizationChanged();
        };
    }
}

ReminderSettingsViewModel::~ReminderSettingsViewModel() = default;

// --- mirrors the pages set ---

void ReminderSettingsViewModel::setAILinesEnabled(bool on) {
    // This changes only the mirror, and commitAILines() saves it. Until then a store update or a
    // refresh() puts the stored value back through storedStep(). The wrap-up and tone setters
    // follow the same rule.
    if (aiLinesEnabled_ == on) return;
    aiLinesEnabled_ = on;
    Q_EMIT aiLinesEnabledChanged();
}

void ReminderSettingsViewModel::setDailyWrapUpEnabled(bool on) {
    if (dailyWrapUpEnabled_ == on) return;
    dailyWrapUpEnabled_ = on;
    Q_EMIT dailyWrapUpEnabledChanged();
}

void ReminderSettingsViewModel::setLineTone(LineTone tone) {
    if (lineTone_ == tone) return;
    lineTone_ = tone;
    Q_EMIT lineToneChanged();
}

// --- writes ---

void ReminderSettingsViewModel::write(const std::function<void(AppPreferences&)>& change) {
    // A handler of this model's own signals, while it applies a record, would only write that
    // record back, and inside the store's round.
    if (applying_ > 0) return;
    // The mirrors aren't touched here. They follow when the store reports the updated record to
    // observe().
    store_.update(change);
}

// The kind's settings are copied, changed in one field and set back, so the other fields keep
// their stored values. The change captures its arguments by reference and so must run before this
// method returns. The interval and goal setters work the same way.
void ReminderSettingsViewModel::setEnabled(ReminderKind kind, bool enabled) {
    write([&](AppPreferences& p) {
        ReminderTypeSettings settings = p.reminders[kind];
        settings.enabled = enabled;
        p.reminders.set(kind, settings);
    });
}

void ReminderSettingsViewModel::setInterval(ReminderKind kind, qint64 minutes) {
    write([&](AppPreferences& p) {
        ReminderTypeSettings settings = p.reminders[kind];
        settings.intervalMinutes = minutes;
        p.reminders.set(kind, settings);
    });
}

void ReminderSettingsViewModel::setDailyGoal(ReminderKind kind, qint64 goal) {
    write([&](AppPreferences& p) {
        ReminderTypeSettings settings = p.reminders[kind];
        settings.dailyGoal = goal;
        p.reminders.set(kind, settings);
    });
}

void ReminderSettingsViewModel::setSnooze(qint64 minutes) {
    write([&](AppPreferences& p) { p.reminders.snoozeMinutes = minutes; });
}

void ReminderSettingsViewModel::setBubbleDuration(BubbleDuration duration) {
    write([&](AppPreferences& p) { p.reminders.bubbleDuration = duration; });
}

void ReminderSettingsViewModel::setNotificationsEnabled(bool enabled) {
    // write() makes this check too, but here it must also come before the permission request,
    // which a handler of the model's own signals must not trigger.
    if (applying_ > 0) return;
    // Permission is asked for only while it is undecided. The choice is stored whatever the
    // answer, so the setting can be on while the permission is denied.
    if (enabled && notifications_.authorization() == NotificationAuthorization::notDetermined)
        notifications_.requestAuthorization();
    write([&](AppPreferences& p) { p.reminders.notificationsEnabled = enabled; });
}

void ReminderSettingsViewModel::apply(WeekSummary::Preset preset) {
    // The preset is applied to the schedule in the record being updated, not to the mirror, which
    // may be behind it.
    write([&](AppPreferences& p) { p.schedule = WeekSummary::applied(preset, p.schedule); });
}

void ReminderSettingsViewModel::setDayEnabled(int index, bool enabled) {
    // A negative index would become a huge one in the std::size_t cast below, so anything outside
    // 0 to 6 is logged and dropped.
    if (index < 0 || index > 6) {
        qCWarning(Log::settings) << "Ignored a change of working day" << index << "(days are 0 to 6)";
        return;
    }
    write([&](AppPreferences& p) { p.schedule.days[std::size_t(index)].enabled = enabled; });
}

void ReminderSettingsViewModel::setDayHours(int index, qint64 startMinute, qint64 endMinute) {
    if (index < 0 || index > 6) {
        qCWarning(Log::settings) << "Ignored new hours for working day" << index << "(days are 0 to 6)";
        return;
    }
    // Start and end go into one update, so the store doesn't pass on a day with a new start and an
    // old end.
    write([&](AppPreferences& p) {
        WorkDay& day = p.schedule.days[std::size_t(index)];
        day.startMinute = startMinute;
        day.endMinute = endMinute;
    });
}

void ReminderSettingsViewModel::setIdleThreshold(qint64 minutes) {
    write([&](AppPreferences& p) { p.schedule.idleThresholdMinutes = minutes; });
}

void ReminderSettingsViewModel::setPauseHours(qint64 hours) {
    // pauseHoursChanged follows from the store's observer when the stored length changes.
    write([clamped = PauseLength::clamped(hours)](AppPreferences& p) { p.pauseHours = clamped; });
}

void ReminderSettingsViewModel::commitLineTone() {
    // The mirror is copied into the change before the update starts, so the value saved is the one
    // shown at the time of the call. The two commits below do the same.
    write([tone = lineTone_](AppPreferences& p) { p.lineTone = tone; });
}

void ReminderSettingsViewModel::commitAILines() {
    write([on = aiLinesEnabled_](AppPreferences& p) { p.aiLinesEnabled = on; });
}

void ReminderSettingsViewModel::commitDailyWrapUp() {
    write([on = dailyWrapUpEnabled_](AppPreferences& p) { p.dailyWrapUpEnabled = on; });
}

// --- reading ---

Date ReminderSettingsViewModel::historyCutoff() const {
    const Calendar& calendar = coordinator_.calendar();
    // Counts back from the start of today, not from the current time, so the oldest day is kept
    // whole. If historyDays were 7, a call on the 10th would give the start of the 3rd: eight
    // dates, today included.
    return calendar.addingDays(-historyDays, calendar.startOfDay(coordinator_.clock().now()));
}

// Reads everything that comes from the coordinator into the batch and emits nothing itself. The
// caller can add more values and then emit them together.
void ReminderSettingsViewModel::coordinatorStep(Batch& batch) {
    HistoryStore& history = coordinator_.history();
    batch.assign(recentEvents_, history.recent(recentLimit), &ReminderSettingsViewModel::recentEventsChanged);
    batch.assign(todayEvents_, coordinator_.eventsToday(), &ReminderSettingsViewModel::todayEventsChanged);

    const Date cutoff = historyCutoff();
    // The history is limited twice, first by number and then by age. An event exactly at the
    // cutoff stays.
    ReminderEvents recent = history.recent(historyLimit);
    std::erase_if(recent, [cutoff](const ReminderEvent& event) { return event.timestampUTC < cutoff; });
    batch.assign(historyEvents_, std::move(recent), &ReminderSettingsViewModel::historyEventsChanged);

    // The next five values come from one snapshot, so the pause, the due times and the working
    // state describe the same moment.
    const SchedulerSnapshot snapshot = coordinator_.scheduler().snapshot(coordinator_.clock().now());
    batch.assign(isPaused_, snapshot.pausedUntil.has_value(), &ReminderSettingsViewModel::isPausedChanged);
    batch.assign(dueTimes_, snapshot.dueTimes, &ReminderSettingsViewModel::dueTimesChanged);
    batch.assign(pausedUntil_, snapshot.pausedUntil, &ReminderSettingsViewModel::pausedUntilChanged);
    batch.assign(isHolding_, snapshot.isHolding, &ReminderSettingsViewModel::isHoldingChanged);
    batch.assign(isWorking_, snapshot.isWithinWorkingHours, &ReminderSettingsViewModel::isWorkingChanged);
    batch.assign(idleDetectionAvailable_, coordinator_.idleDetectionAvailable(),
                 &ReminderSettingsViewModel::idleDetectionAvailableChanged);
}

void ReminderSettingsViewModel::storedStep(const AppPreferences& preferences, Batch& batch) {
    batch.assign(reminders_, preferences.reminders, &ReminderSettingsViewModel::remindersChanged);
    batch.assign(schedule_, preferences.schedule, &ReminderSettingsViewModel::scheduleChanged);
    batch.assign(aiLinesEnabled_, preferences.aiLinesEnabled, &ReminderSettingsViewModel::aiLinesEnabledChanged);
    batch.assign(dailyWrapUpEnabled_, preferences.dailyWrapUpEnabled,
                 &ReminderSettingsViewModel::dailyWrapUpEnabledChanged);
    batch.assign(lineTone_, preferences.lineTone, &ReminderSettingsViewModel::lineToneChanged);
    batch.assign(catName_, preferences.catName, &ReminderSettingsViewModel::catNameChanged);
    // Clamped here as in the constructor and in setPauseHours(), so pages see a length in range
    // even if the stored one isn't.
    batch.assign(pauseHours_, PauseLength::clamped(preferences.pauseHours),
                 &ReminderSettingsViewModel::pauseHoursChanged);
}

// Runs on each record the store reports. The paused flag is taken from the record's schedule,
// without asking the coordinator; pausedUntil_ and the due times wait for the next refresh() or
// refreshFromCoordinator().
void ReminderSettingsViewModel::observe(const AppPreferences& preferences) {
    Batch batch;
    storedStep(preferences, batch);
    batch.assign(isPaused_, preferences.schedule.pausedUntil.has_value(), &ReminderSettingsViewModel::isPausedChanged);
    batch.emitAll(*this, applying_);
}

void ReminderSettingsViewModel::refresh() {
    Batch batch;
    coordinatorStep(batch);
    storedStep(store_.preferences(), batch);
    if (availabilityProvider_)
        batch.assign(aiAvailability_, availabilityProvider_(), &ReminderSettingsViewModel::aiAvailabilityChanged);
    batch.emitAll(*this, applying_);
    // Asked for last, after the other values are out. A changed answer arrives through the
    // presenter's handler, not through this batch.
    notifications_.refreshAuthorization();
}

// The lighter refresh: it leaves the stored preferences, the AI availability and the notification
// permission as they are.
void ReminderSettingsViewModel::refreshFromCoordinator() {
    Batch batch;
    coordinatorStep(batch);
    batch.emitAll(*this, applying_);
}

// --- actions ---

void ReminderSettingsViewModel::pauseReminders() {
    coordinator_.pauseForChosenLength();
    // The pause changes due times and the holding state as well, so everything is read again
    // instead of only setting the flag.
    refresh();
}

void ReminderSettingsViewModel::resumeReminders() {
    coordinator_.resume();
    refresh();
}

bool ReminderSettingsViewModel::clearHistory() {
    const bool cleared = coordinator_.history().clear();
    // The callbacks run only after a successful clear, onClearHistory before onChange. Each may be
    // unset, and calling an empty std::function would throw. The refresh below runs either way, so
    // the event lists match what the history holds.
    if (cleared) {
        if (coordinator_.onClearHistory) coordinator_.onClearHistory();
        if (coordinator_.onChange) coordinator_.onChange();
    } else {
        qCWarning(Log::history) << "The history could not be cleared; streaks are kept";
    }
    refresh();
    return cleared;
}

bool ReminderSettingsViewModel::openNotificationSettings() {
    // False when there is no system settings object or when it reports that the pane didn't open.
    return systemSettings_ && systemSettings_->open(SettingsPane::notifications);
}

}  // namespace whiskerly
