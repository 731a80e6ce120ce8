/*
 * Gathers the scheduler's state, the preferences, today's events and the remembered lines into the
 * values the dashboard shows, and signals those that changed. Calls to start and stop count the
 * holders: the first sets up the timer and the preferences observer, the last drops both, and
 * refresh does nothing while nobody holds the model. A refresh fills the tiles and plain fields,
 * then asks for the focus nudge, which may be settled in a later callback, and ends with the
 * suggestion.
 */
#include "MainWindow/DashboardModel.h"

#include "Bubbles/WeeklyRecapMemory.h"
#include "Focus/FocusNudge.h"
#include "Lines/LineVoiceName.h"
#include "Platform/Clock.h"
#include "Platform/CoordinatorTimer.h"
#include "Platform/InputIdleTime.h"
#include "Platform/Log.h"
#include "Platform/UserDefaults.h"
#include "Reminders/ReminderCoordinator.h"
#include "Settings/SettingsStore.h"
#include "Theme/AppClock.h"
#include "Today/ReminderCountdown.h"
#include "Today/ReminderPlan.h"
#include "Today/SuggestionPicker.h"
#include "Today/TodayProgress.h"
#include "Today/TodayStatus.h"

#include <QPointer>
#include <cmath>
#include <map>

namespace whiskerly {

namespace {

// Returns true when the value was new, which is the caller's cue to emit. The field is already set
// by then, so a slot that reads it back gets the new value.
template <typename T>
bool assign(T& field, T value) {
    if (field == value) return false;
    field = std::move(value);
    return true;
}

std::optional<Date> storedDate(const UserDefaults& defaults, const QString& key) {
    // Only numbers are dates; anything else under the key counts as absent.
    const QVariant value = defaults.object(key);
    // The stored type is checked because QVariant would also turn a text such as "12" into a
    // number.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: return Date(value.toDouble());
    default: return std::nullopt;
    }
}

}  // namespace

DashboardModel::DashboardModel(Services services, QObject* parent) : CatMenuDashboard(parent), s_(std::move(services)) {
    Q_ASSERT(s_.coordinator && s_.store && s_.defaults && s_.clock && s_.calendar);
    if (!s_.makeTimer) s_.makeTimer = [] { return std::make_unique<QtCoordinatorTimer>(); };
}

DashboardModel::~DashboardModel() = default;

QString DashboardModel::tileTitle(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("Stand");
    case ReminderKind::stretch: return QStringLiteral("Stretch");
    case ReminderKind::water: return QStringLiteral("Water");
    }
    return {};
}

void DashboardModel::start() {
    ++users_;
    // Later holders share the running timer and observer, and each start still refreshes at once.
    if (!timer_) {
        QPointer<DashboardModel> self(this);
        timer_ = s_.makeTimer();
        // A late tick costs nothing here: let it ride another wake-up.
        timer_->start(refreshInterval, refreshInterval * 0.1, true, [self] {
            if (self) self->refresh();
        });
        observation_ = s_.store->addObserver([self](const AppPreferences&) {
            if (self) self->refresh();
        });
        qCInfo(Log::performance) << "Dashboard held: refreshing every 30 s";
    }
    refresh();
}

void DashboardModel::stop() {
    // With two holders, before is 2 and the first stop returns here. A stop too many leaves the
    // count at zero and finds no timer to end.
    const int before = users_;
    users_ = std::max(0, users_ - 1);
    if (before > 1) return;
    // An idle time asked for before the release may arrive after a new start, when users_ is
    // positive again; the changed number tells that answer apart.
    ++holdGeneration_;
    if (timer_) {
        timer_->stop();
        qCInfo(Log::performance) << "Dashboard released: no timer";
    }
    timer_.reset();
    observation_.reset();
}

void DashboardModel::refresh() {
    if (users_ <= 0) return;
    ReminderCoordinator& coordinator = *s_.coordinator;
    const Calendar& calendar = *s_.calendar;
    const Date now = s_.clock->now();
    // The snapshot is taken by the coordinator's own clock. The rest of this refresh shares the
    // single `now` above, so the counts, greeting and remembered lines agree on what day it is.
    const SchedulerSnapshot snapshot = coordinator.scheduler().snapshot(coordinator.clock().now());
    const AppPreferences prefs = s_.store->preferences();
    const std::vector<ReminderEvent> events = coordinator.eventsToday();
    const bool paused = snapshot.pausedUntil.has_value();

    std::vector<TileState> tiles;
    std::vector<ProgressState> progress;
    qint64 doneSum = 0;
    qint64 goalSoFarSum = 0;
    std::map<ReminderKind, double> intervals;
    for (const ReminderKind kind : ReminderKinds::allCases) {
        const ReminderTypeSettings& settings = prefs.reminders[kind];
        std::optional<Date> due;
        if (const auto found = snapshot.dueTimes.find(kind); found != snapshot.dueTimes.end()) due = found->second;
        const bool showing = snapshot.active && snapshot.active->kind == kind && snapshot.activeIsPresented;
        const qint64 done = TodayProgress::doneToday(kind, events, now, calendar);
        // This countdown gives way below when an enabled kind has no due time and nothing is
        // paused: 3 done with a daily goal of 8 reads "3 of 8".
        QString value = ReminderCountdown::text(due, now, settings.enabled, paused, showing, snapshot.isHolding);
        // Nothing left to count down today: what was done of the goal instead.
        if (settings.enabled && !paused && !due)
            value = QStringLiteral("%1 of %2").arg(done).arg(settings.dailyGoal);
        tiles.push_back({kind, tileTitle(kind), value});
        progress.push_back({kind, done,
                            ReminderPlan::expectedToday(kind, prefs.reminders, prefs.schedule, now, calendar),
                            settings.enabled, settings.dailyGoal});
        doneSum += done;
        // A kind with no goal so far adds nothing to this sum, although its done count is already
        // in the other.
        if (const auto goal = ReminderPlan::goalSoFar(kind, prefs.reminders, prefs.schedule, now, calendar))
            goalSoFarSum += *goal;
        // Minutes become seconds for the suggestion picker: 45 gives 2700.
        intervals[kind] = double(settings.intervalMinutes) * 60;
    }
    if (assign(tiles_, std::move(tiles))) Q_EMIT tilesChanged();
    if (assign(progress_, std::move(progress))) Q_EMIT progressChanged();

    const bool working = snapshot.isWithinWorkingHours;
    if (assign(isPaused_, paused)) Q_EMIT isPausedChanged();
    std::optional<ReminderKind> active;
    // A reminder that is active but not yet presented counts as none here.
    if (snapshot.active && snapshot.activeIsPresented) active = snapshot.active->kind;
    if (assign(activeReminder_, active)) Q_EMIT activeReminderChanged();
    if (assign(isWorking_, working)) Q_EMIT isWorkingChanged();
    if (assign(isDayOff_, prefs.schedule.isDayOff(now, calendar))) Q_EMIT isDayOffChanged();

    std::optional<QString> pausedText;
    if (snapshot.pausedUntil) pausedText = timeText(*snapshot.pausedUntil);
    const bool noPause = !pausedText.has_value();
    if (assign(pausedUntilText_, std::move(pausedText))) Q_EMIT pausedUntilTextChanged();
    if (assign(isDoingGreat_, noPause && working && TodayStatus::isDoingGreat(doneSum, goalSoFarSum)))
        Q_EMIT isDoingGreatChanged();

    const QString name = userFirstName();
    const int hour = calendar.components(now).hour;
    if (assign(greeting_, TodayStatus::greeting(hour, name.isEmpty() ? std::nullopt : std::optional<QString>(name))))
        Q_EMIT greetingChanged();

    std::optional<QString> wrapUp;
    // The line shows only on the day it was stored for, so the first refresh after midnight takes
    // it off the dashboard.
    if (prefs.dailyWrapUpEnabled && prefs.wrapUpLastShownDay && calendar.isSameDay(*prefs.wrapUpLastShownDay, now) &&
        prefs.wrapUpLastLine && !prefs.wrapUpLastLine->isEmpty())
        wrapUp = prefs.wrapUpLastLine;
    if (assign(wrapUpLine_, std::move(wrapUp))) Q_EMIT wrapUpLineChanged();

    std::optional<QString> recap;
    const WeeklyRecapMemory memory(*s_.defaults);
    if (prefs.showFeelings) {
        const auto shown = memory.recapLastShown();
        const auto line = memory.recapLastLine();
        if (shown && calendar.isSameDay(*shown, now) && line && !line->isEmpty()) recap = line;
    }
    if (assign(weekRecapLine_, std::move(recap))) Q_EMIT weekRecapLineChanged();

    const std::optional<ReminderKind> suggested =
        SuggestionPicker::pick(snapshot.dueTimes, paused, working, now, intervals);

    // The idle time may answer later; the nudge waits for it, and is dropped when nobody holds
    // the model any more by then.
    const NudgeInputs inputs{now, working, paused, suggested.has_value(), prefs.focus.enabled,
                             prefs.focus.focusMinutes, prefs.catName};
    if (s_.idleTime) {
        QPointer<DashboardModel> self(this);
        const int generation = holdGeneration_;
        // The inputs are captured by value, so a late answer is judged by the facts of the refresh
        // that asked.
        s_.idleTime->sample([self, generation, inputs](std::optional<double> seconds) {
            if (!self || self->users_ <= 0 || self->holdGeneration_ != generation) return;
            self->updateFocusNudge(inputs, seconds);
        });
    } else {
        updateFocusNudge(inputs, std::nullopt);
    }

    if (!suggested) {
        // Forgetting the line here means that the same kind, when suggested again later, gets a
        // newly asked one.
        suggestionCache_.reset();
        setSuggestion(std::nullopt);
    } else if (!snapshot.active || snapshot.active->kind == *suggested) {
        // The line is asked for once per suggested kind, so it stays put across refreshes.
        if (!suggestionCache_ || suggestionCache_->kind != *suggested)
            suggestionCache_ = Suggestion{*suggested, lines ? lines(*suggested) : promptText(*suggested),
                                          SuggestionPicker::buttonTitle(*suggested)};
        setSuggestion(suggestionCache_);
    } else {
        // Another kind's reminder is active, so the suggestion is hidden but stays in the cache,
        // and the same words can return afterwards.
        setSuggestion(std::nullopt);
    }
}

void DashboardModel::updateFocusNudge(const NudgeInputs& in, std::optional<double> idleSeconds) {
    // A missing or non-finite idle time counts as zero, so activity then starts at `now`.
    // Otherwise the start is set back to the last input: 20 seconds idle, if shorter than
    // idleBreak, puts it 20 seconds before `now`. Once set, it stays until an idle time of
    // idleBreak or more clears it.
    const bool finite = idleSeconds && std::isfinite(*idleSeconds);
    if (finite && *idleSeconds >= idleBreak)
        activeSince_.reset();
    else if (!activeSince_)
        activeSince_ = in.now - (finite ? *idleSeconds : 0);

    UserDefaults& defaults = *s_.defaults;
    const FocusNudge::State stored{defaults.string(nudgeSlotKey), storedDate(defaults, nudgeShownAtKey)};
    std::optional<double> activeFor;
    if (activeSince_) activeFor = in.now - *activeSince_;
    // With no focusIsIdle callback, focus is reported as not idle.
    const FocusNudge::Evaluation evaluation =
        FocusNudge::evaluate(stored, in.now, activeFor, in.working, in.paused, in.focusEnabled,
                             focusIsIdle ? focusIsIdle() : false, in.reminderSuggested, *s_.calendar);
    // Written only on a change, so most refreshes need not touch the defaults. An absent part is
    // removed rather than stored empty, so the next read finds it absent again.
    if (evaluation.state != stored) {
        if (evaluation.state.slot)
            defaults.set(nudgeSlotKey, *evaluation.state.slot);
        else
            defaults.remove(nudgeSlotKey);
        if (evaluation.state.shownAt)
            defaults.set(nudgeShownAtKey, evaluation.state.shownAt->secondsSinceReferenceDate);
        else
            defaults.remove(nudgeShownAtKey);
    }
    setFocusNudge(evaluation.show ? std::optional<QString>(FocusNudge::line(in.catName, in.focusMinutes))
                                  : std::nullopt);
}

void DashboardModel::doNow(ReminderKind kind) {
    (void)s_.coordinator->doNow(kind);
    // Dropped so that a new line is asked for even if the same kind is suggested again.
    suggestionCache_.reset();
    refresh();
}

void DashboardModel::focusNudgeTaken() {
    // Stores a real date in the far past, which storedDate reads back as present but long ago, not
    // as absent. The slot is left as it was.
    s_.defaults->set(nudgeShownAtKey, Date::distantPast().secondsSinceReferenceDate);
    setFocusNudge(std::nullopt);
}

// Unlike the plain fields set in refresh, the suggestion and the nudge also emit the general
// changed signal.
void DashboardModel::setSuggestion(std::optional<Suggestion> suggestion) {
    if (!assign(suggestion_, std::move(suggestion))) return;
    Q_EMIT suggestionChanged();
    Q_EMIT changed();
}

void DashboardModel::setFocusNudge(std::optional<QString> nudge) {
    if (!assign(focusNudge_, std::move(nudge))) return;
    Q_EMIT focusNudgeChanged();
    Q_EMIT changed();
}

QString DashboardModel::userFirstName() const {
    return firstName ? firstName() : LineVoiceName::first();
}

QString DashboardModel::timeText(Date date) const {
    // Both ways of formatting use the calendar's zone, so the time shown belongs to the same day
    // the calendar reckons with.
    const QTimeZone& zone = s_.calendar->timeZone();
    if (s_.appClock) return s_.appClock->timeText(date, false, zone);
    return whiskerly::timeText(ClockFormat::system, date, false, QLocale(), zone);
}

}  // namespace whiskerly
