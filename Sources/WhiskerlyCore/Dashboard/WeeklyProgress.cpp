#include "Dashboard/WeeklyProgress.h"

#include <QUuid>
#include <algorithm>
#include <map>
#include <set>

namespace whiskerly {

namespace {

struct WeekSpan {
    Date start;
    Date end;  // the next week's start

    // Half open: a moment exactly at the turn of the week belongs to the new week only.
    bool contains(Date moment) const { return start <= moment && moment < end; }
};

WeekSpan weekSpanOf(Date moment, const Calendar& calendar) {
    return {calendar.startOfWeek(moment), calendar.startOfNextWeek(moment)};
}

QString recapNumber(int value) { return QString::number(value); }

}  // namespace

double WeekStats::fraction() const {
    if (offered < 1) return 0;
    return std::min(1.0, double(taken) / double(offered));
}

WeekStats WeeklyProgress::stats(Date weekOf, const std::vector<ReminderEvent>& events,
                                const std::vector<FocusSession>& sessions, const Calendar& calendar) {
    const WeekSpan week = weekSpanOf(weekOf, calendar);
    std::set<QUuid> offered;
    std::set<QUuid> taken;
    for (const auto& event : events) {
        if (!week.contains(event.timestampUTC)) continue;
        if (event.action == ReminderAction::presented) offered.insert(event.occurrenceID);
        if (event.action == ReminderAction::completed) taken.insert(event.occurrenceID);
    }
    const auto ended = std::count_if(sessions.begin(), sessions.end(), [&](const FocusSession& session) {
        return session.completed && week.contains(session.end);
    });
    return {int(offered.size()), int(taken.size()), int(ended)};
}

int WeeklyProgress::bestTaken(Date before, const std::vector<ReminderEvent>& events, const Calendar& calendar) {
    const Date thisWeek = calendar.startOfWeek(before);
    std::map<Date, std::set<QUuid>> takenByWeek;
    for (const auto& event : events) {
        if (event.action != ReminderAction::completed || !(event.timestampUTC < thisWeek)) continue;
        takenByWeek[calendar.startOfWeek(event.timestampUTC)].insert(event.occurrenceID);
    }
    std::size_t best = 0;
    for (const auto& [start, occurrences] : takenByWeek) best = std::max(best, occurrences.size());
    return int(best);
}

std::optional<QString> WeeklyProgress::recap(const WeekStats& lastWeek, const WeekStats& weekBefore, int bestBefore,
                                             int variant) {
    if (lastWeek.offered < 1) return std::nullopt;
    const int t = lastWeek.taken;
    const int b = weekBefore.taken;
    const bool odd = variant % 2 == 1;
    const QString taken = recapNumber(t);
    if (bestBefore >= 1 && t > bestBefore)
        return taken + QStringLiteral(" breaks last week, our best week yet! Proud of you{, pal}.");
    if (t > b && (odd || b == 0))
        return taken + QStringLiteral(" breaks last week! We're building a good habit{, pal}.");
    if (t > b)
        return taken + QStringLiteral(" breaks last week, ") + recapNumber(t - b) +
               QStringLiteral(" more than before. Look at us go!");
    if (t == b && odd)
        return QStringLiteral("Another steady week, ") + taken + QStringLiteral(" breaks. Your back says thanks.");
    if (t == b) return taken + QStringLiteral(" breaks last week, nice and steady. One more this week?");
    if (odd) return QStringLiteral("New week, fresh start. I'll be right here to remind you.");
    return QStringLiteral("Last week got busy, huh? No worries{, pal}. New week, fresh start.");
}

bool WeeklyProgress::recapIsDue(Date now, std::optional<Date> lastShown, const std::function<bool(Date)>& isWorking,
                                const Calendar& calendar) {
    if (!isWorking || !isWorking(now)) return false;
    if (!lastShown) return true;
    return !calendar.isSameWeek(*lastShown, now);
}

}  // namespace whiskerly
