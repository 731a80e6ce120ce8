/*
 * Gathers the week's figures from the settings, the reminder history and the focus sessions, and
 * passes them to the glance, the weekly card and the share card. A summary starts with one `read`,
 * and its steps work on that `Reading`, so they share one moment and one set of data even if the
 * stores change later. `glanceOf` joins the goals, the deduplicated completions and the first day
 * of use. Through `firstDay` it may write to the defaults, which is why the methods that build a
 * glance are not const.
 */
#include "Activity/WeekSummaries.h"

#include "Dashboard/WeeklyProgress.h"
#include "Focus/FocusHistoryStore.h"
#include "Platform/UserDefaults.h"
#include "Settings/SettingsStore.h"

#include <QHash>
#include <algorithm>

namespace whiskerly {

WeekSummaries::WeekSummaries(const SettingsStore& store, const FocusHistoryStore& focusHistory,
                             UserDefaults& standardDefaults, const Calendar& calendar, const Clock& clock)
    : store_(store), focusHistory_(focusHistory), defaults_(standardDefaults), calendar_(calendar), clock_(clock) {}

WeekSummaries::Reading WeekSummaries::read() const {
    Reading reading;
    reading.now = clock_.now();
    reading.preferences = store_.preferences();
    // Calling an empty std::function throws, so an unset history has to be checked for and leaves
    // the events empty.
    if (reminderHistory) reading.events = reminderHistory();
    // On a week's last day, last week began 13 days and part of a day ago, so the 14-day window
    // still covers it for the comparisons.
    reading.sessions = focusHistory_.sessions(reading.now - sessionWindow);
    return reading;
}

WeekGlance::Done WeekSummaries::weekDone(const Reading& reading) {
    WeekGlance::Done done;
    // A second completion of one showing is the same break, done at the first one's time. The
    // history comes newest first, so the earliest completion is looked for, not the first listed.
    QHash<QUuid, std::size_t> firstCompletion;
    // The hash holds positions in this list, so an earlier completion can replace a later one in
    // place. For completions at 10:05 and 10:00 of one occurrence, 10:05 is listed first and then
    // gives way to 10:00, leaving one break. The pointers refer into `reading.events`, which must
    // stay unchanged meanwhile.
    std::vector<const ReminderEvent*> completions;
    for (const ReminderEvent& event : reading.events) {
        if (event.action != ReminderAction::completed) continue;
        const auto it = firstCompletion.constFind(event.occurrenceID);
        if (it == firstCompletion.constEnd()) {
            firstCompletion.insert(event.occurrenceID, completions.size());
            completions.push_back(&event);
        } else if (event.timestampUTC < completions[*it]->timestampUTC) {
            completions[*it] = &event;
        }
    }
    for (const ReminderEvent* event : completions)
        done[WeekGlance::Habit::reminder(event->kind)].push_back(event->timestampUTC);
    // A focus session is dated by its end, the same moment `shareCard` tests against the week's
    // bounds; sessions that were not completed are left out.
    std::vector<Date>& focus = done[WeekGlance::Habit::focus()];
    for (const FocusSession& session : reading.sessions)
        if (session.completed) focus.push_back(session.end);
    return done;
}

Date WeekSummaries::firstDay(const Reading& reading) {
    // Once stored, the day is never worked out again. The history reaches back only a limited
    // time, so a later calculation would move the first day forward.
    if (const auto stored = defaults_.date(firstDayKey)) return *stored;
    // Starting from now gives an answer even with no history. Events of any action count, and
    // sessions count from their start: with the oldest event on Monday and now on Wednesday,
    // Monday is stored.
    Date first = reading.now;
    for (const ReminderEvent& event : reading.events) first = std::min(first, event.timestampUTC);
    for (const FocusSession& session : reading.sessions) first = std::min(first, session.start);
    defaults_.setDate(firstDayKey, first);
    return first;
}

WeekGlance WeekSummaries::glanceOf(const Reading& reading) {
    const AppPreferences& p = reading.preferences;
    std::vector<WeekGlance::Goal> goals;
    // A kind that is switched off gets no goal here, although `weekDone` still hands over its
    // completions.
    for (const ReminderKind kind : ReminderKinds::allCases)
        if (p.reminders[kind].enabled)
            goals.push_back({WeekGlance::Habit::reminder(kind), int(p.reminders[kind].dailyGoal)});
    if (p.focus.enabled) goals.push_back({WeekGlance::Habit::focus(), p.focus.streakGoal});
    return WeekGlance::build(reading.now, calendar_, p.schedule, goals, weekDone(reading), firstDay(reading));
}

WeekGlance WeekSummaries::weekGlance() { return glanceOf(read()); }

WeeklyCard WeekSummaries::weeklyCard() const {
    const Reading reading = read();
    const WeekStats thisWeek = WeeklyProgress::stats(reading.now, reading.events, reading.sessions, calendar_);
    // Steps back seven calendar days from the same `now`, which lands in the previous week, and
    // reuses the one reading so both sides compare the same data.
    const WeekStats lastWeek =
        WeeklyProgress::stats(calendar_.addingDays(-7, reading.now), reading.events, reading.sessions, calendar_);
    return WeeklyProgress::card(thisWeek, lastWeek, reading.preferences.catName);
}

std::optional<QString> WeekSummaries::lastWeekLine() {
    const Reading reading = read();
    // Data of another type, or that does not decode, counts as none and is replaced.
    std::optional<LastWeekSummary> stored;
    if (const auto bytes = defaults_.data(lastWeekSummaryKey)) stored = LastWeekSummary::fromJsonBytes(*bytes);
    if (LastWeekSummary::needsSaving(stored, reading.now, calendar_)) {
        const AppPreferences& p = reading.preferences;
        // Every kind and focus, whether switched on or not: the summary is about what was done.
        std::vector<WeekGlance::Goal> goals;
        for (const ReminderKind kind : ReminderKinds::allCases)
            goals.push_back({WeekGlance::Habit::reminder(kind), int(p.reminders[kind].dailyGoal)});
        goals.push_back({WeekGlance::Habit::focus(), p.focus.streakGoal});
        // The day before this week's start is last week's final day, so the glance is built as of
        // the end of that week: from Wednesday the 10th, with weeks starting on Monday, it is
        // Sunday the 7th. The goals and schedule are the current ones, not those of last week.
        const Date dayBefore = calendar_.addingDays(-1, calendar_.startOfWeek(reading.now));
        stored = WeekGlance::build(dayBefore, calendar_, p.schedule, goals, weekDone(reading), std::nullopt).summary();
        defaults_.set(lastWeekSummaryKey, stored->toJsonBytes());
    }
    // Still empty only when nothing usable was stored and `needsSaving` did not ask for a summary.
    if (!stored) return std::nullopt;
    return stored->line(glanceOf(reading).summary().breaks);
}

QString WeekSummaries::catDisplayName() const {
    // The share card gets the raw stored name instead of this one, so an empty name reads "my cat"
    // there.
    const QString name = store_.preferences().catName;
    return name.isEmpty() ? QStringLiteral("Your Cat") : name;
}

ShareCard::Content WeekSummaries::shareCard(int everyBreakStreak, int pick) {
    const Reading reading = read();
    const WeekStats week = WeeklyProgress::stats(reading.now, reading.events, reading.sessions, calendar_);
    const int bestBefore = WeeklyProgress::bestTaken(reading.now, reading.events, calendar_);
    // The calendar week as the weekly figures take it: from its start up to the next week's.
    const Date weekStart = calendar_.startOfWeek(reading.now);
    const Date nextWeek = calendar_.startOfNextWeek(reading.now);
    double focusedSeconds = 0;
    for (const FocusSession& session : reading.sessions)
        if (session.completed && weekStart <= session.end && session.end < nextWeek)
            focusedSeconds += session.focusedSeconds;
    // A best week has to beat an earlier one: against a best of 12, 13 counts and 12 does not.
    // With an earlier best of 0 there is nothing to beat, so the answer is false.
    const bool isBestWeek = bestBefore > 0 && bestBefore < week.taken;
    return ShareCard::content(glanceOf(reading), reading.preferences.catName, week.sessions, focusedSeconds,
                              focusStreak ? focusStreak() : 0, everyBreakStreak, isBestWeek, pick, reading.now,
                              calendar_);
}

bool WeekSummaries::isGoodWeek() {
    // Neither zero touches the two break sums read below. Going through the whole card means the
    // answer rests on the very numbers the picture would show.
    const ShareCard::Content card = shareCard(0, 0);
    return ShareCard::isGoodWeek(card.breaksDone, card.breaksTarget);
}

}  // namespace whiskerly
