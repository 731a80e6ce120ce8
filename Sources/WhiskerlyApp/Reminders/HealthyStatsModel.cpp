/*
 * Turns the reminder history and the stored preferences into streaks, daily counts and a summary
 * line, published through change signals. The whole computation sits in refresh, which runs at
 * construction, when a relevant setting changes and after a completed break. The streak record
 * itself lives in the settings store, so it is read from there and written back rather than kept
 * here. A store notice caused by such a write ends in settingsChanged, which compares only the
 * inputs that matter.
 */
#include "Reminders/HealthyStatsModel.h"

#include "Reminders/ReminderCoordinator.h"

#include <QPointer>
#include <algorithm>

namespace whiskerly {

// Keeps the enabled flags, by position in allCases, and the schedule, so that comparing two
// snapshots tells whether the statistics must be computed again.
HealthyStatsModel::Inputs HealthyStatsModel::Inputs::of(const AppPreferences& preferences) {
    Inputs inputs;
    for (std::size_t i = 0; i < ReminderKinds::allCases.size(); ++i)
        inputs.enabled[i] = preferences.reminders[ReminderKinds::allCases[i]].enabled;
    inputs.schedule = preferences.schedule;
    return inputs;
}

HealthyStatsModel::HealthyStatsModel(SettingsStore& store, const ReminderCoordinator& coordinator,
                                     const Calendar& calendar, QObject* parent)
    : QObject(parent), store_(store), coordinator_(coordinator), calendar_(calendar) {
    // Runs before the observer is added, so a record written here does not come back as a notice
    // to this object.
    refresh();
    observedInputs_ = Inputs::of(store_.preferences());
    // The pointer turns null when the model is destroyed, so a notice arriving later does nothing.
    QPointer<HealthyStatsModel> self(this);
    observation_ = store_.addObserver([self](const AppPreferences& preferences) {
        if (self) self->settingsChanged(preferences);
    });
}

HealthyStatsModel::~HealthyStatsModel() = default;

std::set<ReminderKind> HealthyStatsModel::enabled() const {
    const ReminderSettings reminders = store_.preferences().reminders;
    std::set<ReminderKind> kinds;
    for (const ReminderKind kind : ReminderKinds::allCases)
        if (reminders[kind].enabled) kinds.insert(kind);
    return kinds;
}

// Limited twice, by number and then by age; an event exactly recentSpan old is kept.
std::vector<ReminderEvent> HealthyStatsModel::recentEvents(Date now) const {
    std::vector<ReminderEvent> events = coordinator_.history().recent(historyLimit);
    const Date oldest = now - recentSpan;
    std::erase_if(events, [oldest](const ReminderEvent& event) { return event.timestampUTC < oldest; });
    return events;
}

std::vector<ReminderEvent> HealthyStatsModel::completedToday() const {
    std::vector<ReminderEvent> events = coordinator_.eventsToday();
    std::erase_if(events, [](const ReminderEvent& event) { return event.action != ReminderAction::completed; });
    return events;
}

// Sets only the healthy part inside the update, so other preferences are not overwritten from an
// older copy.
void HealthyStatsModel::writeRecord(const HealthyRecord& record) {
    store_.update([record](AppPreferences& preferences) { preferences.healthy = record; });
}

void HealthyStatsModel::refresh() {
    const Date now = coordinator_.clock().now();
    const AppPreferences preferences = store_.preferences();
    const WorkSchedule schedule = preferences.schedule;
    const std::set<ReminderKind> enabledKinds = enabled();
    HealthyRecord record = preferences.healthy;

    if (!record.started) {
        // A fresh install or a cleared history: rebuild from what the history holds.
        record = HealthyStats::built(recentEvents(now), enabledKinds, schedule, calendar_);
        writeRecord(record);
    }

    const std::vector<ReminderEvent> done = completedToday();
    std::set<ReminderKind> doneKinds;
    for (const ReminderEvent& event : done) doneKinds.insert(event.kind);
    // std::includes needs sorted ranges, which the sets give. With no kind enabled it would be
    // true, hence the separate check. With two kinds enabled, one done is not enough, while a
    // disabled kind done as well does no harm.
    const bool allDone = !enabledKinds.empty() &&
                         std::includes(doneKinds.begin(), doneKinds.end(), enabledKinds.begin(), enabledKinds.end());

    // A kind enabled (or today's breaks cleared) takes today back; a kind disabled so that the
    // rest are all done counts it. A refresh never cheers.
    const bool todayCounted = record.all.countsToday(now, calendar_);
    // When the record already agrees with allDone neither branch runs, so repeated refreshes do
    // not count the same day twice.
    if (todayCounted && !allDone)
        record.all = record.all.uncounted(now, schedule, calendar_);
    else if (!todayCounted && allDone)
        record.all = record.all.counted(now, schedule, calendar_).streak;
    // Compared with the store as it is now, so a refresh that changes nothing writes nothing.
    if (store_.preferences().healthy != record) writeRecord(record);

    std::map<ReminderKind, qint64> today;
    std::map<ReminderKind, std::vector<Date>> todayTimes;
    for (const ReminderEvent& event : done) {
        ++today[event.kind];
        todayTimes[event.kind].push_back(event.timestampUTC);
    }
    for (auto& [kind, times] : todayTimes) std::stable_sort(times.begin(), times.end());
    std::map<ReminderKind, qint64> kindStreaks;
    std::map<ReminderKind, qint64> bestDays;
    // Disabled kinds get entries too, unlike in the maps of today's breaks, which hold only kinds
    // completed today.
    for (const ReminderKind kind : ReminderKinds::allCases) {
        kindStreaks[kind] = record[kind].streak.shown(now, schedule, calendar_);
        bestDays[kind] = record[kind].bestDay;
    }
    const qint64 streak = record.all.shown(now, schedule, calendar_);

    const std::optional<WorkDay> workDay = schedule.day(now, calendar_);
    // A schedule that gives no day for now is not treated as a day off.
    const bool dayOff = workDay && !workDay->enabled;
    std::optional<HealthyStats::LongestRun> longestRun;
    std::optional<ReminderKind> longest;
    for (const ReminderKind kind : ReminderKinds::allCases) {
        if (!enabledKinds.count(kind)) continue;
        // Strictly greater, so a tie goes to the kind earlier in allCases: streaks of 3, 5 and 5
        // pick the second.
        if (!longest || kindStreaks[kind] > kindStreaks[*longest]) longest = kind;
    }
    if (longest) longestRun = HealthyStats::LongestRun{displayName(*longest), kindStreaks[*longest]};
    qint64 doneEnabled = 0;
    // A set's count is 0 or 1, so this counts kinds, not breaks: three breaks of one enabled kind
    // add 1.
    for (const ReminderKind kind : enabledKinds) doneEnabled += doneKinds.count(kind);
    const QString line = HealthyStats::streakLine(streak, record.all.countsToday(now, calendar_), doneEnabled,
                                                  qint64(enabledKinds.size()), dayOff, longestRun);

    std::vector<Day> week7;
    for (const auto& day : HealthyStats::dailyCounts(recentEvents(now), 7, now, calendar_))
        week7.push_back({day.day, day.counts});
    // The last five entries: of seven, those from index 2 on. Copied here because week7 is moved
    // from below.
    std::vector<Day> week(week7.size() > 5 ? week7.end() - 5 : week7.begin(), week7.end());

    // Everything is computed before the first signal, and the signals go out even when a value is
    // unchanged. A slot run directly by an early signal still reads the later members from the
    // previous refresh.
    today_ = std::move(today);
    Q_EMIT todayChanged();
    todayTimes_ = std::move(todayTimes);
    Q_EMIT todayTimesChanged();
    kindStreaks_ = std::move(kindStreaks);
    Q_EMIT kindStreaksChanged();
    bestDays_ = std::move(bestDays);
    Q_EMIT bestDaysChanged();
    streak_ = streak;
    Q_EMIT streakChanged();
    streakLine_ = line;
    Q_EMIT streakLineChanged();
    week7_ = std::move(week7);
    Q_EMIT week7Changed();
    week_ = std::move(week);
    Q_EMIT weekChanged();
}

// Advances the stored record by one completed break and returns the cheers it earned.
std::vector<HealthyStats::Cheer> HealthyStatsModel::completed(const ReminderEvent& event) {
    const AppPreferences preferences = store_.preferences();
    if (!preferences.healthy.started) {
        // The rebuild from the history covers this break; it is not cheered.
        refresh();
        return {};
    }
    const std::vector<ReminderEvent> done = completedToday();
    // Starting with the event's own kind, and counting at least 1 below, gives the right result
    // even if today's events do not yet list this break.
    std::set<ReminderKind> doneToday{event.kind};
    qint64 countToday = 0;
    for (const ReminderEvent& other : done) {
        doneToday.insert(other.kind);
        if (other.kind == event.kind) ++countToday;
    }
    const HealthyStats::Completed result =
        HealthyStats::completed(preferences.healthy, event.kind, event.timestampUTC, std::max<qint64>(countToday, 1),
                                doneToday, enabled(), preferences.schedule, calendar_);
    writeRecord(result.record);
    // Must follow the write, since refresh reads the record from the store.
    refresh();
    return result.cheers;
}

void HealthyStatsModel::settingsChanged(const AppPreferences& preferences) {
    const Inputs inputs = Inputs::of(preferences);
    // The healthy record, the look, the sounds: none of them change the statistics.
    if (observedInputs_ == inputs) return;
    // Stored before refreshing, so a notice raised by the refresh's own write compares equal and
    // does not start another.
    observedInputs_ = inputs;
    refresh();
}

}  // namespace whiskerly
