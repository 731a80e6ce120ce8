/*
 * Turns events, focus sessions, settings and a clock time into the texts, counts and scales of an
 * activity page for one day or one week. The order inside make() matters: it fixes the day bounds,
 * filters out unusable dates, picks the slots and fills the per-slot vectors before it derives
 * labels, scales and focus texts from them. A slot is an hour in the day range and an index into
 * weekDays in the week range. The vectors are indexed by slot minus firstSlot, which the accessors
 * at the end subtract, answering an unknown slot with an empty or zero value.
 */
#include "Activity/ActivityPageData.h"

#include "Focus/FocusSummary.h"
#include "Focus/FocusTimeline.h"
#include "Focus/GoalCount.h"
#include "Focus/WeeklyLookBack.h"
#include "Today/ReminderPlan.h"

#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

// Far enough out that no calendar arithmetic overflows, far beyond any real history.
constexpr double farOff = 1e11;

// Rejects NaN and infinities as well as far dates; 1e11 seconds is roughly 3,170 years either side
// of the reference date. make() drops such events and sessions first, so later comparisons work on
// finite values.
bool usable(Date date) {
    const double s = date.secondsSinceReferenceDate;
    return std::isfinite(s) && std::abs(s) < farOff;
}

// Zero takes the plural: 0 breaks, 1 break, 2 breaks.
QString plural(qint64 n, const QString& one, const QString& many) {
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

// The start of the local day `offset` days after `todayStart`'s; today's start when the calendar
// cannot form it.
Date dayOffset(const Calendar& calendar, QDate today, Date todayStart, int offset) {
    // Steps in calendar days, not in 24-hour blocks, so a day of 23 or 25 hours around a clock
    // change still leads to the right local start.
    const QDate day = today.addDays(offset);
    if (!day.isValid()) return todayStart;
    const Date start = calendar.startOfDay(day);
    return usable(start) ? start : todayStart;
}

// The abbreviated weekday names of the week range's days, looked up once per value.
struct DayNames {
    // Borrowed from the page data being built: it must be ascending and outlive this value.
    const std::array<Date, 7>* starts = nullptr;
    std::array<QString, 7> names;

    QString of(Date date) const {
        // Finds the first start later than the date and steps back one: a time between starts[2]
        // and starts[3], or exactly starts[2], gives names[2]. A date before the first start has
        // no day and gives an empty name.
        const auto after = std::upper_bound(starts->begin(), starts->end(), date);
        return after == starts->begin() ? QString() : names[std::size_t(after - starts->begin() - 1)];
    }
};

QString timeTextFor(const ActivityPageData::Inputs& in, const DayNames* days, Date date) {
    const QString time = timeText(in.clockFormat, date, false, in.locale, in.calendar.timeZone());
    if (!days) return time;
    return days->of(date) + QLatin1Char(' ') + time;
}

ActivityTimelineEntry timelineEntry(const ActivityTimelineRow& row, const ActivityPageData::Inputs& in,
                                    const DayNames* days, bool texts) {
    ActivityTimelineEntry entry;
    entry.id = row.id();
    entry.date = row.date();
    if (const ReminderEvent* event = row.reminderEvent()) entry.kind = event->kind;
    // Rows without texts still carry id, date and kind, so they can be counted and told apart
    // while the formatting is skipped.
    if (!texts) return entry;
    entry.timeText = timeTextFor(in, days, entry.date);
    if (const ReminderEvent* event = row.reminderEvent()) {
        entry.title = displayName(event->kind);
        entry.word = ActivitySummary::word(event->action);
        entry.spokenLabel = entry.title + QStringLiteral(", ") + entry.word + QStringLiteral(", ") + entry.timeText;
    } else if (const FocusSession* session = row.focusSession()) {
        entry.title = FocusTimeline::text(*session);
        entry.spokenLabel = entry.title + QStringLiteral(", ") + entry.timeText;
    }
    return entry;
}

}  // namespace

QString toString(ActivityRange range) {
    return range == ActivityRange::day ? QStringLiteral("Day") : QStringLiteral("Week");
}

QString ActivitySegment::id() const { return QString::number(slot) + QLatin1Char('-') + toString(kind); }

QString ActivityPageData::heroTextFor(ActivityRange range, qint64 done) {
    if (range == ActivityRange::day) return plural(done, QStringLiteral("break"), QStringLiteral("breaks"));
    const qint64 average = ActivitySummary::dailyAverage(done, daysPerWeek);
    return plural(average, QStringLiteral("break a day"), QStringLiteral("breaks a day"));
}

std::pair<int, int> ActivityPageData::workingHours(const WorkSchedule& schedule, Date now, const Calendar& calendar) {
    const int weekday = calendar.weekday(now);
    // weekday counts from 1; a value the schedule has no entry for gets the default hours.
    if (weekday < 1 || std::size_t(weekday) > schedule.days.size()) return {defaultFirstHour, defaultLastHour};
    const WorkDay& day = schedule.days[std::size_t(weekday - 1)];
    // An empty or reversed working day gives no hours to frame, so the whole day is used.
    if (day.startMinute >= day.endMinute) return {0, 23};
    const int lower = int(std::clamp<qint64>(day.startMinute / 60, 0, 23));
    // One minute is taken off because the end is exclusive: 9:00 to 17:00 is 540 to 1020, giving
    // hours 9 and 1019 / 60 = 16. An end at 17:30 gives 17.
    const int upper = int(std::clamp<qint64>((day.endMinute - 1) / 60, 0, 23));
    return {lower, std::max(lower, upper)};
}

std::vector<int> ActivityPageData::dayAxisSlots(int firstHour, int lastHour) {
    // Hours 9 to 16 are eight slots, marked at 9, 12 and 15; 0 to 23 are twenty-four, marked at 0,
    // 6, 12 and 18.
    const int step = lastHour - firstHour + 1 > 12 ? 6 : 3;
    std::vector<int> marks;
    for (int hour = firstHour; hour <= lastHour; hour += step) marks.push_back(hour);
    return marks;
}

// A balanced day has at least one completed focus session and at least half of the breaks its
// reminders aim for. The goals come from the settings and schedule passed in, so changing those
// can change the answer for past days too.
bool ActivityPageData::isBalanced(Date dayStart, const std::vector<ReminderEvent>& events,
                                  const std::vector<FocusSession>& sessions, const ReminderSettings& reminders,
                                  const WorkSchedule& schedule, Date now, const Calendar& calendar) {
    if (!usable(dayStart)) return false;
    const QDate day = calendar.localDay(dayStart);
    const QDate next = day.addDays(1);
    if (!next.isValid()) return false;
    const Date dayEnd = calendar.startOfDay(next);
    if (!usable(dayEnd) || !(dayStart < dayEnd)) return false;
    if (FocusSummary::completedCount(sessions, {dayStart, dayEnd}) < 1) return false;
    const qint64 done = ActivitySummary::doneCount(events, dayStart, dayEnd);
    const bool today = calendar.isSameDay(dayStart, now);
    // Stands for another day when asking for its goals, as now does for today; the day's start
    // serves if noon cannot be formed.
    Date noon = calendar.date(day, 12);
    if (!usable(noon)) noon = dayStart;
    bool anyGoal = false;
    qint64 total = 0;
    for (const ReminderKind kind : ReminderKinds::allCases) {
        // Today is measured against the goal up to now, so a morning is not judged by the whole
        // day's target.
        const std::optional<qint64> goal = today
                                               ? ReminderPlan::goalSoFar(kind, reminders, schedule, now, calendar)
                                               : ReminderPlan::goalToday(kind, reminders, schedule, noon, calendar);
        // A kind without a goal adds nothing; if none has one, or the goals add up to zero, the
        // day is not balanced.
        if (!goal) continue;
        anyGoal = true;
        total += *goal;
    }
    // Doubling avoids the rounding of total / 2: with a total of 13, 7 breaks pass (14 >= 13) and
    // 6 do not.
    return anyGoal && total > 0 && done * 2 >= total;
}

ActivityPageData ActivityPageData::make(const Inputs& in) {
    ActivityPageData d;
    const Calendar& calendar = in.calendar;
    const bool week = in.range == ActivityRange::week;
    d.range = in.range;

    // An unusable clock value is replaced by a default Date before it can reach the calendar.
    const Date now = usable(in.now) ? in.now : Date();
    const QDate today = calendar.localDay(now);
    d.todayStart = calendar.startOfDay(today);
    const auto day = [&](int offset) { return dayOffset(calendar, today, d.todayStart, offset); };
    d.tomorrowStart = day(1);
    // dayOffset() answers today's start when it cannot form tomorrow; a plain 24 hours then keeps
    // the range from being empty.
    if (!(d.todayStart < d.tomorrowStart)) d.tomorrowStart = d.todayStart + 86'400;
    for (int i = 0; i < daysPerWeek; ++i) d.weekDays[std::size_t(i)] = day(i - 6);
    d.rangeStart = week ? d.weekDays[0] : d.todayStart;

    // Only what any value can use: the two weeks up to tomorrow, and nothing with a broken date.
    const Date oldest = day(-13);
    // Fourteen days are kept because the week's comparison needs the seven days before it as well.
    std::vector<ReminderEvent> events;
    events.reserve(in.events.size());
    for (const ReminderEvent& event : in.events)
        if (usable(event.timestampUTC) && oldest <= event.timestampUTC && event.timestampUTC < d.tomorrowStart)
            events.push_back(event);
    std::vector<FocusSession> sessions;
    // Sessions are kept by their end, with their own look-back, so one begun before that limit
    // still counts if it ended after it.
    const Date lookBack = now - focusLookBack;
    for (const FocusSession& session : in.sessions)
        if (usable(session.end) && lookBack <= session.end && session.end < d.tomorrowStart) {
            sessions.push_back(session);
            // A length that is not a number counts as nothing focused.
            if (!std::isfinite(session.focusedSeconds)) sessions.back().focusedSeconds = 0;
        }

    // --- summary ---
    const qint64 doneToday = ActivitySummary::doneCount(events, d.todayStart, d.tomorrowStart);
    d.doneInRange = week ? ActivitySummary::doneCount(events, d.rangeStart, d.tomorrowStart) : doneToday;
    d.heroTitle = week ? QStringLiteral("Daily average") : QStringLiteral("Today");
    d.heroText = heroTextFor(in.range, d.doneInRange);
    d.comparisonText = week ? ActivitySummary::weekComparison(
                                  d.doneInRange, ActivitySummary::doneCount(events, oldest, d.rangeStart))
                            : ActivitySummary::dayComparison(
                                  doneToday, ActivitySummary::doneCount(events, day(-1), d.todayStart));

    // --- slots and segments ---
    const std::array<double, 24> hourMinutes = FocusSummary::hourlyMinutes(sessions, now, calendar);
    if (week) {
        d.firstSlot = 0;
        d.lastSlot = daysPerWeek - 1;
        for (int i = 0; i < daysPerWeek; ++i) d.axisSlots.push_back(i);
        // Matched by date, so a day the summaries leave out never shifts the others.
        for (const ActivityDay& entry : ActivitySummary::daily(events, now, calendar)) {
            const auto found = std::find(d.weekDays.begin(), d.weekDays.end(), entry.day);
            if (found == d.weekDays.end()) continue;
            const int slot = int(found - d.weekDays.begin());
            for (const ReminderKind kind : ReminderKinds::allCases)
                if (const auto count = entry.counts.find(kind); count != entry.counts.end() && count->second > 0)
                    d.segments.push_back({slot, kind, count->second});
        }
        // The order of the daily summaries is not relied on; the stable sort keeps the allCases
        // order of kinds within a day.
        std::stable_sort(d.segments.begin(), d.segments.end(),
                         [](const ActivitySegment& a, const ActivitySegment& b) { return a.slot < b.slot; });
    } else {
        const auto hours = ActivitySummary::hourly(events, now, calendar);
        for (int hour = 0; hour < int(hours.size()) && hour < 24; ++hour)
            for (const ReminderKind kind : ReminderKinds::allCases)
                if (const auto count = hours[std::size_t(hour)].find(kind);
                    count != hours[std::size_t(hour)].end() && count->second > 0)
                    d.segments.push_back({hour, kind, count->second});
        // Working hours are only the starting frame; breaks and focus outside them widen it. With
        // 9 to 16 and a break at 20, slots run 9 to 20, twelve of them, so the axis still steps by
        // 3.
        auto [lower, upper] = workingHours(in.schedule, now, calendar);
        for (const ActivitySegment& segment : d.segments) {
            lower = std::min(lower, segment.slot);
            upper = std::max(upper, segment.slot);
        }
        for (int hour = 0; hour < 24; ++hour)
            if (hourMinutes[std::size_t(hour)] > 0) {
                lower = std::min(lower, hour);
                upper = std::max(upper, hour);
            }
        d.firstSlot = lower;
        d.lastSlot = upper;
        d.axisSlots = dayAxisSlots(lower, upper);
    }

    // Taken only now that firstSlot and lastSlot are final; the three vectors below share this
    // length and indexing.
    const int count = d.slotCount();
    d.totals.assign(std::size_t(count), 0);
    d.focusMinutes.assign(std::size_t(count), 0);
    d.balanced.assign(std::size_t(count), false);
    for (const ActivitySegment& segment : d.segments) {
        if (!d.hasSlot(segment.slot)) continue;
        d.totals[std::size_t(segment.slot - d.firstSlot)] += segment.count;
        d.kindTotals[segment.kind] += segment.count;
    }
    if (week) {
        for (const FocusSummary::DayMinutes& entry : FocusSummary::dailyMinutes(sessions, now, calendar)) {
            const auto found = std::find(d.weekDays.begin(), d.weekDays.end(), entry.day);
            // firstSlot is 0 in the week range, so the position in weekDays is the index as it
            // stands.
            if (found != d.weekDays.end()) d.focusMinutes[std::size_t(found - d.weekDays.begin())] += entry.minutes;
        }
        for (int i = 0; i < daysPerWeek; ++i)
            d.balanced[std::size_t(i)] =
                isBalanced(d.weekDays[std::size_t(i)], events, sessions, in.reminders, in.schedule, now, calendar);
    } else {
        for (int hour = d.firstSlot; hour <= d.lastSlot; ++hour)
            d.focusMinutes[std::size_t(hour - d.firstSlot)] = hourMinutes[std::size_t(hour)];
    }

    // Labels: the narrow weekday, or the hour of today in the clock format (an hour that a
    // spring-forward skips reads as the next existing time).
    for (int slot = d.firstSlot; slot <= d.lastSlot; ++slot) {
        QString label;
        if (week) {
            // QLocale numbers the days 1 for Monday to 7 for Sunday, so the calendar's weekday is
            // converted first.
            const int qtDay = Calendar::qtDayOfWeek(calendar.weekday(d.weekDays[std::size_t(slot)]));
            label = in.locale.dayName(qtDay, QLocale::NarrowFormat);
        } else {
            Date at = calendar.date(today, slot);
            if (!usable(at)) at = now;
            label = hourText(in.clockFormat, at, in.locale, calendar.timeZone());
        }
        d.slotLabels.push_back(label);
    }

    // Kept as a fraction, unlike the whole number in heroText: 10 breaks give 1.43. Without a
    // break no value is set.
    if (week && d.doneInRange >= 1) d.averageRule = double(d.doneInRange) / daysPerWeek;
    // The floor keeps the scale above zero on an empty page and stops a single break from filling
    // the full height.
    d.breakScaleTop = 2;
    for (const qint64 total : d.totals) d.breakScaleTop = std::max(d.breakScaleTop, double(total));
    if (d.averageRule) d.breakScaleTop = std::max(d.breakScaleTop, *d.averageRule);
    d.focusScaleTop = 5;
    for (const double minutes : d.focusMinutes)
        if (std::isfinite(minutes)) d.focusScaleTop = std::max(d.focusScaleTop, minutes);
    d.breakChartName = week ? QStringLiteral("Breaks per day this week") : QStringLiteral("Breaks per hour today");
    d.focusChartName =
        week ? QStringLiteral("Focus minutes per day this week") : QStringLiteral("Focus minutes per hour today");
    d.breakEmptyNote = week ? QStringLiteral("Breaks you take this week show up here.")
                            : QStringLiteral("Breaks you take today show up here.");

    // --- focus ---
    const FocusSummary::Range window{d.rangeStart, d.tomorrowStart};
    d.hasFocus = std::any_of(d.focusMinutes.begin(), d.focusMinutes.end(), [](double m) { return m != 0; });
    const int completed = FocusSummary::completedCount(sessions, window);
    const QString duration = FocusSummary::durationText(FocusSummary::focusedSeconds(sessions, window));
    if (week) {
        const qint64 average = ActivitySummary::dailyAverage(completed, daysPerWeek);
        d.focusHeadline = plural(average, QStringLiteral("session"), QStringLiteral("sessions")) +
                          QStringLiteral(" a day, ") + duration + QStringLiteral(" this week");
        d.focusEmptyText = QStringLiteral("No focus this week yet.");
        const int balancedDays = int(std::count(d.balanced.begin(), d.balanced.end(), true));
        d.weekLine = WeeklyLookBack::line(completed, balancedDays);
    } else {
        d.focusHeadline = plural(completed, QStringLiteral("session"), QStringLiteral("sessions")) +
                          QStringLiteral(", ") + duration;
        d.focusEmptyText = QStringLiteral("No focus yet today.");
        // Set for the day range only; the week range marks its days in balanced instead.
        d.todayBalanced = isBalanced(d.todayStart, events, sessions, in.reminders, in.schedule, now, calendar);
    }

    // --- by reminder ---
    for (std::size_t i = 0; i < ReminderKinds::allCases.size(); ++i) {
        const ReminderKind kind = ReminderKinds::allCases[i];
        ActivityReminderRow& row = d.reminderRows[i];
        row.kind = kind;
        row.counts = ActivitySummary::actionCounts(kind, events, d.rangeStart, d.tomorrowStart);
        // Seven times the daily goal in the week range: 6 a day becomes 42.
        row.goal = in.reminders[kind].dailyGoal * (week ? daysPerWeek : 1);
        row.enabled = in.reminders[kind].enabled;
        row.countText = row.enabled ? GoalCount::text(int(row.counts.done), int(row.goal))
                                    : QString::number(row.counts.done) + QStringLiteral(" done, reminder off");
        row.opacity = row.enabled ? 1 : switchedOffOpacity;
        // A goal below 1 gives 0 instead of a division by zero, and a count beyond the goal stops
        // at 1: 9 of 6 gives 1, not 1.5.
        row.fraction = row.goal < 1 ? 0 : std::min(1.0, double(row.counts.done) / double(row.goal));
        const auto best = in.bestDays.find(kind);
        row.bestDay = best == in.bestDays.end() ? 0 : best->second;
        row.historyLine = ActivitySummary::historyLine(row.counts.snoozed, row.counts.skipped, row.counts.missed,
                                                       row.bestDay, week,
                                                       week ? std::nullopt : std::optional<qint64>(row.counts.done));
        row.spokenLabel = displayName(kind) + QStringLiteral(": ") + row.countText + QStringLiteral(". Snoozed ") +
                          QString::number(row.counts.snoozed) + QStringLiteral(", skipped ") +
                          QString::number(row.counts.skipped) + QStringLiteral(", missed ") +
                          QString::number(row.counts.missed) + QStringLiteral(". Best day: ") +
                          QString::number(row.bestDay) + QLatin1Char('.');
    }

    // --- timeline ---
    std::vector<ReminderEvent> answers;
    for (const ReminderEvent& event : events)
        if (ActivitySummary::isTimelineEvent(event)) answers.push_back(event);
    const std::vector<ActivityTimelineRow> rows = FocusTimeline::merge(answers, sessions, d.rangeStart);
    // names points into d.weekDays, so it must not be used once d has been returned.
    DayNames names{&d.weekDays, {}};
    for (std::size_t i = 0; i < names.names.size(); ++i)
        names.names[i] = in.locale.dayName(Calendar::qtDayOfWeek(calendar.weekday(d.weekDays[i])), QLocale::ShortFormat);
    const DayNames* days = week ? &names : nullptr;
    d.timeline.reserve(rows.size());
    // Each row gets an entry, but those past collapsedTimelineRows go without texts unless
    // allTimelineRows is set.
    for (std::size_t i = 0; i < rows.size(); ++i)
        d.timeline.push_back(
            timelineEntry(rows[i], in, days, in.allTimelineRows || i < std::size_t(collapsedTimelineRows)));
    d.timelineEmptyText = week ? QStringLiteral("Nothing this week yet.") : QStringLiteral("Nothing yet today.");
    return d;
}

QString ActivityPageData::slotLabel(int slot) const {
    // slot is not an index: with firstSlot 9, slot 11 is entry 2. The accessors below subtract in
    // the same way.
    return hasSlot(slot) ? slotLabels[std::size_t(slot - firstSlot)] : QString();
}

qint64 ActivityPageData::total(int slot) const { return hasSlot(slot) ? totals[std::size_t(slot - firstSlot)] : 0; }

double ActivityPageData::focusMinutesAt(int slot) const {
    return hasSlot(slot) ? focusMinutes[std::size_t(slot - firstSlot)] : 0;
}

bool ActivityPageData::isBalancedSlot(int slot) const {
    return range == ActivityRange::week && hasSlot(slot) && balanced[std::size_t(slot - firstSlot)];
}

QString ActivityPageData::breakHoverText(int slot) const {
    if (!hasSlot(slot)) return {};
    const qint64 n = total(slot);
    return slotLabel(slot) + QStringLiteral(": ") + plural(n, QStringLiteral("break"), QStringLiteral("breaks"));
}

QString ActivityPageData::focusHoverText(int slot) const {
    if (!hasSlot(slot)) return {};
    const double minutes = focusMinutesAt(slot);
    // Rounded to the nearest minute, 12.6 to 13; a value that is not finite reads as 0, since
    // converting it to an integer is undefined.
    return slotLabel(slot) + QStringLiteral(": ") +
           QString::number(std::isfinite(minutes) ? qint64(std::round(minutes)) : 0) + QStringLiteral(" min");
}

}  // namespace whiskerly
