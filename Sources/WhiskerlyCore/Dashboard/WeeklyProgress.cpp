/*
 * Reduces reminder events and focus sessions to figures per calendar week, then words them as a
 * card and a recap line. Both texts compare two sets of weekly figures, and the recap also weighs
 * the best earlier week. Whether a recap is due is decided apart from its wording. Nothing here
 * remembers that one was shown, so the caller has to keep that moment and pass it back in.
 */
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
    // Avoids dividing by zero. The cap matters because taken can exceed offered: an occurrence
    // presented before the turn of the week and completed after it adds only to the new week's
    // taken, so 4 taken of 3 offered gives 1.
    if (offered < 1) return 0;
    return std::min(1.0, double(taken) / double(offered));
}

WeekStats WeeklyProgress::stats(Date weekOf, const std::vector<ReminderEvent>& events,
                                const std::vector<FocusSession>& sessions, const Calendar& calendar) {
    const WeekSpan week = weekSpanOf(weekOf, calendar);
    // Sets of occurrence IDs make a repeated record count once. Offered and taken are filled
    // independently, each by the time of its own event.
    std::set<QUuid> offered;
    std::set<QUuid> taken;
    for (const auto& event : events) {
        if (!week.contains(event.timestampUTC)) continue;
        if (event.action == ReminderAction::presented) offered.insert(event.occurrenceID);
        if (event.action == ReminderAction::completed) taken.insert(event.occurrenceID);
    }
    const auto ended = std::count_if(sessions.begin(), sessions.end(), [&](const FocusSession& session) {
        // A session running across the turn of the week belongs to the week it ends in.
        return session.completed && week.contains(session.end);
    });
    return {int(offered.size()), int(taken.size()), int(ended)};
}

int WeeklyProgress::bestTaken(Date before, const std::vector<ReminderEvent>& events, const Calendar& calendar) {
    const Date thisWeek = calendar.startOfWeek(before);
    // Keyed by week start with one set per week, so repeats are dropped within a week, but an
    // occurrence completed in two weeks counts in both.
    std::map<Date, std::set<QUuid>> takenByWeek;
    // A history comes in time order (either way), so most events fall in the week of the one
    // before: the calendar is asked again only when one does not.
    std::optional<WeekSpan> week;
    for (const auto& event : events) {
        if (event.action != ReminderAction::completed || !(event.timestampUTC < thisWeek)) continue;
        // The kept span only saves calendar calls. Unordered events cause more lookups but the
        // same result, because the map gathers each week's events wherever they appear.
        if (!week || !week->contains(event.timestampUTC)) week = weekSpanOf(event.timestampUTC, calendar);
        takenByWeek[week->start].insert(event.occurrenceID);
    }
    std::size_t best = 0;
    for (const auto& [start, occurrences] : takenByWeek) best = std::max(best, occurrences.size());
    return int(best);
}

// The empty line and the comparison exclude each other, and both stay unset when only last week
// offered nothing.
WeeklyCard WeeklyProgress::card(const WeekStats& thisWeek, const WeekStats& lastWeek, const QString& catName) {
    const QString name = catName.isEmpty() ? QStringLiteral("your cat") : catName;
    const auto breaksNoun = [](int n) { return n == 1 ? QStringLiteral("break") : QStringLiteral("breaks"); };
    WeeklyCard card;
    card.title = QStringLiteral("This week with ") + name;
    card.breaksLine = QString::number(thisWeek.taken) + QStringLiteral(" of ") + QString::number(thisWeek.offered) +
                      QLatin1Char(' ') + breaksNoun(thisWeek.offered) + QStringLiteral(" taken");
    card.fraction = thisWeek.fraction();
    if (thisWeek.offered > 0) {
        // Both bounds are inclusive: 4 of 5 gets the warmest line, 1 of 2 the middle one and 1 of
        // 3 the last.
        if (card.fraction >= 0.8)
            card.encouragement = QStringLiteral("Wonderful week so far, keep it going!");
        else if (card.fraction >= 0.5)
            card.encouragement = QStringLiteral("You're doing great, ") + name + QStringLiteral(" is happy!");
        else
            card.encouragement = QStringLiteral("Every break counts, let's take the next one together.");
    }
    card.sessionsLine = thisWeek.sessions == 0
                            ? QStringLiteral("No focus sessions yet this week")
                            : QString::number(thisWeek.sessions) + QStringLiteral(" focus ") +
                                  (thisWeek.sessions == 1 ? QStringLiteral("session") : QStringLiteral("sessions")) +
                                  QStringLiteral(" this week");
    if (thisWeek.offered == 0) {
        // The name opens a sentence here, so the fallback is capitalised, unlike the one used
        // above.
        card.emptyLine = QStringLiteral("A fresh week! ") + (catName.isEmpty() ? QStringLiteral("Your cat") : catName) +
                         QStringLiteral(" will cheer you on through every break.");
    } else if (lastWeek.offered != 0) {
        // 7 taken after 5 reads "2 more breaks than last week". When behind, the text gives last
        // week's count instead of the shortfall, and `up` stays false, as it does for a tie.
        const int d = thisWeek.taken - lastWeek.taken;
        if (d >= 1)
            card.comparison = WeeklyCard::Comparison{
                QString::number(d) + QStringLiteral(" more ") + breaksNoun(d) + QStringLiteral(" than last week. Keep it up!"),
                true};
        else if (d == 0)
            card.comparison = WeeklyCard::Comparison{QStringLiteral("Steady as last week. Nicely done!"), false};
        else
            card.comparison = WeeklyCard::Comparison{QStringLiteral("Last week: ") + QString::number(lastWeek.taken) +
                                                         QLatin1Char(' ') + breaksNoun(lastWeek.taken) +
                                                         QStringLiteral(". You can catch up, one break at a time."),
                                                     false};
    }
    return card;
}

std::optional<QString> WeeklyProgress::recap(const WeekStats& lastWeek, const WeekStats& weekBefore, int bestBefore,
                                             int variant) {
    if (lastWeek.offered < 1) return std::nullopt;
    const int t = lastWeek.taken;
    const int b = weekBefore.taken;
    // The remainder keeps the sign of `variant`: -3 % 2 is -1, not 1.
    const bool odd = variant % 2 == 1;
    const QString taken = recapNumber(t);
    // Tested first, so a record wins over the plain "more than before" lines. `bestBefore` must
    // cover only weeks before last week: were last week included, t could never exceed it. A best
    // of 0 is no record to beat.
    if (bestBefore >= 1 && t > bestBefore)
        return taken + QStringLiteral(" breaks last week, our best week yet! Proud of you{, pal}.");
    // A week before with no breaks takes this wording for either variant, as "5 breaks last week,
    // 5 more than before" would just repeat the number.
    if (t > b && (odd || b == 0))
        return taken + QStringLiteral(" breaks last week! We're building a good habit{, pal}.");
    if (t > b)
        return taken + QStringLiteral(" breaks last week, ") + recapNumber(t - b) +
               QStringLiteral(" more than before. Look at us go!");
    if (t == b && odd)
        return QStringLiteral("Another steady week, ") + taken + QStringLiteral(" breaks. Your back says thanks.");
    if (t == b) return taken + QStringLiteral(" breaks last week, nice and steady. One more this week?");
    // Only t < b is left here, and neither wording mentions the lower count.
    if (odd) return QStringLiteral("New week, fresh start. I'll be right here to remind you.");
    return QStringLiteral("Last week got busy, huh? No worries{, pal}. New week, fresh start.");
}

bool WeeklyProgress::recapIsDue(Date now, std::optional<Date> lastShown, const std::function<bool(Date)>& isWorking,
                                const Calendar& calendar) {
    // Calling an empty std::function would throw, so a missing check counts as not working.
    if (!isWorking || !isWorking(now)) return false;
    if (!lastShown) return true;
    // Compares calendar weeks, not elapsed days: a recap shown the day before is due again if a
    // new week has begun since.
    return !calendar.isSameWeek(*lastShown, now);
}

}  // namespace whiskerly
