/*
 * Filters reminder events by action and time range, counts them, and words the resulting numbers.
 * The hourly and daily counts take their bounds from the calendar's day starts, while doneCount
 * and actionCounts use moments the caller passes. The comparisons, average and history line work
 * on plain totals, so the caller must count those over matching ranges.
 */
#include "Today/ActivitySummary.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace whiskerly::ActivitySummary {

namespace {

// A calendar day as the half-open range of moments that lie on it.
struct DayRange {
    Date start;
    Date end;

    // The end is the start of the next calendar day, not 24 hours later, so a day of 23 or 25
    // hours at a clock change stays whole and neighbouring days neither overlap nor leave a gap.
    DayRange(QDate day, const Calendar& calendar)
        : start(calendar.startOfDay(day)), end(calendar.startOfDay(day.addDays(1))) {}
    bool contains(Date moment) const { return start <= moment && moment < end; }
};

bool isDone(const ReminderEvent& event) { return event.action == ReminderAction::completed; }

}  // namespace

std::vector<std::map<ReminderKind, qint64>> hourly(const std::vector<ReminderEvent>& events, Date day,
                                                   const Calendar& calendar) {
    // Hours without breaks keep an empty map, so the index is the hour itself. When clocks go
    // back, both passes of the repeated hour add to one slot.
    std::vector<std::map<ReminderKind, qint64>> hours(24);
    const DayRange range(calendar.localDay(day), calendar);
    for (const auto& event : events) {
        if (!isDone(event) || !range.contains(event.timestampUTC)) continue;
        const int hour = calendar.components(event.timestampUTC).hour;
        // A missing kind starts at 0 when first indexed, so only kinds with a break get an entry.
        ++hours[std::size_t(hour)][event.kind];
    }
    return hours;
}

std::vector<ActivityDay> daily(const std::vector<ReminderEvent>& events, Date endingOn, const Calendar& calendar) {
    const QDate last = calendar.localDay(endingOn);
    std::vector<ActivityDay> days;
    // Offsets -6 to 0 give seven days, the last being the day of endingOn.
    for (int offset = -6; offset <= 0; ++offset) {
        const QDate day = last.addDays(offset);
        if (!day.isValid()) continue;
        const DayRange range(day, calendar);
        ActivityDay entry{range.start, {}};
        // The whole list is scanned again for each day, so the events may come in any order.
        for (const auto& event : events)
            if (isDone(event) && range.contains(event.timestampUTC)) ++entry.counts[event.kind];
        days.push_back(std::move(entry));
    }
    return days;
}

qint64 doneCount(const std::vector<ReminderEvent>& events, Date from, Date to) {
    return std::count_if(events.begin(), events.end(), [&](const ReminderEvent& event) {
        return isDone(event) && from <= event.timestampUTC && event.timestampUTC < to;
    });
}

ActivityActionCounts actionCounts(ReminderKind kind, const std::vector<ReminderEvent>& events, Date from, Date to) {
    ActivityActionCounts counts;
    for (const auto& event : events) {
        // An event stamped exactly at the end is left out, so adjoining ranges do not count it
        // twice.
        if (event.kind != kind || event.timestampUTC < from || !(event.timestampUTC < to)) continue;
        switch (event.action) {
        case ReminderAction::presented: break;
        case ReminderAction::snoozed: ++counts.snoozed; break;
        case ReminderAction::completed: ++counts.done; break;
        case ReminderAction::skipped: ++counts.skipped; break;
        case ReminderAction::missed:
        case ReminderAction::interrupted: ++counts.missed; break;
        }
    }
    return counts;
}

bool isTimelineEvent(const ReminderEvent& event) { return event.action != ReminderAction::presented; }

QString word(ReminderAction action) {
    switch (action) {
    case ReminderAction::presented: return QStringLiteral("Shown");
    case ReminderAction::snoozed: return QStringLiteral("Snoozed");
    case ReminderAction::completed: return QStringLiteral("Done");
    case ReminderAction::skipped: return QStringLiteral("Skipped");
    case ReminderAction::missed: return QStringLiteral("Missed");
    case ReminderAction::interrupted: return QStringLiteral("Interrupted");
    }
    // Reached only by a value outside the enum; the label is then a null string.
    return {};
}

std::optional<QString> dayComparison(qint64 today, qint64 yesterday) {
    if (today == 0 && yesterday == 0) return std::nullopt;
    if (today == yesterday) return QStringLiteral("Same as yesterday");
    if (today > yesterday) return QStringLiteral("%1 more than yesterday").arg(today - yesterday);
    return QStringLiteral("%1 fewer than yesterday").arg(yesterday - today);
}

std::optional<QString> weekComparison(qint64 thisWeek, qint64 lastWeek) {
    // Also keeps the division below from dividing by 0.
    if (lastWeek < 1) return std::nullopt;
    // Both totals become doubles before subtracting, so the difference cannot overflow an integer.
    // For example, 12 against 10 gives 2 / 10 * 100 = 20.
    const double change = std::abs(double(thisWeek) - double(lastWeek)) / double(lastWeek) * 100.0;
    const auto percent = qint64(std::round(change));
    // Tested after rounding, so 1001 against 1000, a change of 0.1 percent, reads as the same.
    if (percent == 0) return QStringLiteral("Same as last week");
    if (thisWeek > lastWeek) return QStringLiteral("%1% more than last week").arg(percent);
    return QStringLiteral("%1% less than last week").arg(percent);
}

qint64 dailyAverage(qint64 total, qint64 days) {
    if (days < 1) return 0;
    // Divided as doubles so the half survives to be rounded: 5 over 2 days is 2.5 and gives 3.
    return qint64(std::round(double(total) / double(days)));
}

std::optional<QString> historyLine(qint64 snoozed, qint64 skipped, qint64 missed, qint64 bestDay, bool week,
                                   std::optional<qint64> doneToday) {
    QString best;
    // Equalling the best is enough, since bestDay may already include today. The test above 0
    // keeps a day without breaks from being praised when bestDay is 0 too.
    if (doneToday && !week && *doneToday > 0 && *doneToday >= bestDay)
        best = QStringLiteral("Your best day so far!");
    else if (bestDay < 1)
        best.clear();
    else if (!week)
        best = QStringLiteral("Your best is %1 in a day.").arg(bestDay);
    else
        best = QStringLiteral("Your best day had %1.").arg(bestDay);

    QStringList parts;
    if (snoozed >= 1) parts << QStringLiteral("snoozed %1").arg(snoozed);
    if (skipped >= 1) parts << QStringLiteral("skipped %1").arg(skipped);
    QString lost;
    // For example, 2 snoozed, 1 skipped and 3 missed in the day view become "You snoozed 2 and
    // skipped 1, and 3 slipped by today."
    if (!parts.isEmpty()) lost = QStringLiteral("You ") + parts.join(QStringLiteral(" and "));
    if (missed > 0) {
        if (lost.isEmpty())
            lost = QStringLiteral("%1 slipped by").arg(missed);
        else
            lost += QStringLiteral(", and %1 slipped by").arg(missed);
    }
    // The period and full stop are added once, after the clauses are joined, so they close
    // whichever clause came last.
    if (!lost.isEmpty()) lost += week ? QStringLiteral(" this week.") : QStringLiteral(" today.");

    QStringList sentences;
    if (!best.isEmpty()) sentences << best;
    if (!lost.isEmpty()) sentences << lost;
    if (sentences.isEmpty()) return std::nullopt;
    return sentences.join(QLatin1Char(' '));
}

}  // namespace whiskerly::ActivitySummary
