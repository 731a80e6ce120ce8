/*
 * Advances the healthy-break record with each completed reminder, and makes the daily counts and
 * texts to show. completed() is the single step: it works on a copy and returns it with the cheers
 * that are due. built() replays a whole history through that same step and drops the cheers, so a
 * rebuilt record follows the same counting rules. Nothing is stored here: the caller must keep the
 * returned record and pass it in next time.
 */
#include "Reminders/HealthyStats.h"

#include "Platform/Overloaded.h"
#include "Reminders/StreakDays.h"

#include <algorithm>
#include <iterator>

namespace whiskerly::HealthyStats {

namespace {

// "it", "both", "all 3".
QString kindPhrase(qint64 enabledKinds) {
    if (enabledKinds == 1) return QStringLiteral("it");
    if (enabledKinds == 2) return QStringLiteral("both");
    return QStringLiteral("all %1").arg(enabledKinds);
}

// What the kind's streak is a run of.
QString activity(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("standing up");
    case ReminderKind::stretch: return QStringLiteral("stretching");
    case ReminderKind::water: return QStringLiteral("drinking water");
    }
    return {};
}

// The largest milestone a run of `current` days has passed; 0 below the first.
qint64 reachedMilestone(qint64 current) {
    // The last match wins, which is the largest only while the milestones are in ascending order.
    qint64 reached = 0;
    for (qint64 milestone : StreakDays::milestones)
        if (milestone <= current) reached = milestone;
    return reached;
}

}  // namespace

QString plural(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("stand-ups");
    case ReminderKind::stretch: return QStringLiteral("stretches");
    case ReminderKind::water: return QStringLiteral("sips");
    }
    return {};
}

QString Cheer::text() const {
    return std::visit(
        Overloaded{
            [](const KindStreak& c) {
                return QStringLiteral("%1 days in a row of %2!").arg(QString::number(c.days), activity(c.kind));
            },
            [](const AllStreak& c) {
                return QStringLiteral("%1 healthy days in a row: stand, stretch and water!").arg(c.days);
            },
            [](const BestDay& c) {
                return QStringLiteral("New record: %1 %2 today!").arg(QString::number(c.count), plural(c.kind));
            },
        },
        value);
}

// countToday and doneToday must already include this completion, as they do in built(); the kind
// isn't added here. Its own streak advances even when the kind is not in enabled.
Completed completed(const HealthyRecord& record, ReminderKind kind, Date now, qint64 countToday,
                    const std::set<ReminderKind>& doneToday, const std::set<ReminderKind>& enabled,
                    const WorkSchedule& schedule, const Calendar& calendar) {
    Completed result{record, {}};
    const Date today = calendar.startOfDay(now);

    HealthyKindRecord& kindRecord = result.record[kind];
    // Later completions on the same day change nothing here, since counted() then returns the
    // streak as it was and no milestone.
    const auto kindCount = kindRecord.streak.counted(now, schedule, calendar);
    kindRecord.streak = kindCount.streak;

    bool bestDayDue = false;
    if (countToday > kindRecord.bestDay) {
        // The old best must be at least 3, so the first small records rise without a cheer. With a
        // best of 4, a fifth completion is cheered and dated; a sixth on that day raises the best
        // to 6 silently.
        bestDayDue = kindRecord.bestDay >= 3 &&
                     !(kindRecord.bestDayCheeredOn && calendar.isSameDay(*kindRecord.bestDayCheeredOn, today));
        if (bestDayDue) kindRecord.bestDayCheeredOn = today;
        kindRecord.bestDay = countToday;
    }

    std::optional<qint64> allMilestone;
    // all_of is true for an empty set, so without the first test a day with no kind enabled would
    // count as a full one.
    const bool allDone = !enabled.empty() && std::all_of(enabled.begin(), enabled.end(), [&](ReminderKind k) {
        return doneToday.contains(k);
    });
    if (allDone) {
        const auto allCount = result.record.all.counted(now, schedule, calendar);
        result.record.all = allCount.streak;
        allMilestone = allCount.milestone;
    }

    // One completion can earn all three cheers; the streak of all kinds comes first, then the
    // kind's own, then the best day.
    if (allMilestone) result.cheers.push_back(Cheer::allStreak(*allMilestone));
    if (kindCount.milestone) result.cheers.push_back(Cheer::kindStreak(kind, *kindCount.milestone));
    if (bestDayDue) result.cheers.push_back(Cheer::bestDay(kind, countToday));
    return result;
}

HealthyRecord built(const std::vector<ReminderEvent>& events, const std::set<ReminderKind>& enabled,
                    const WorkSchedule& schedule, const Calendar& calendar) {
    std::vector<ReminderEvent> done;
    std::copy_if(events.begin(), events.end(), std::back_inserter(done),
                 [](const ReminderEvent& event) { return event.action == ReminderAction::completed; });
    // completed() expects events as they happened, and the day tracking below only moves forwards.
    // Events with equal times keep their given order.
    std::stable_sort(done.begin(), done.end(), [](const ReminderEvent& a, const ReminderEvent& b) {
        return a.timestampUTC < b.timestampUTC;
    });

    HealthyRecord record;
    std::optional<Date> currentDay;
    Date currentDayEnd;
    std::map<ReminderKind, qint64> counts;
    for (const auto& event : done) {
        // Sorted events leave the current day only forwards; its end saves a zone lookup per event.
        if (!currentDay || event.timestampUTC >= currentDayEnd) {
            // The end is the next day's own start, not 24 hours later, so days of 23 or 25 hours
            // around a clock change stay whole.
            const QDate day = calendar.localDay(event.timestampUTC);
            currentDay = calendar.startOfDay(day);
            currentDayEnd = calendar.startOfDay(day.addDays(1));
            counts.clear();
        }
        const qint64 count = ++counts[event.kind];
        std::set<ReminderKind> doneToday;
        for (const auto& entry : counts) doneToday.insert(entry.first);
        // The one enabled set is applied to the whole history, past days included.
        record = completed(record, event.kind, event.timestampUTC, count, doneToday, enabled, schedule, calendar).record;
    }

    for (ReminderKind kind : ReminderKinds::allCases) {
        HealthyKindRecord& kindRecord = record[kind];
        // Milestones the run has already passed are marked as cheered, so they aren't announced
        // after a rebuild.
        kindRecord.streak.celebrated = reachedMilestone(kindRecord.streak.current);
        // Every kind gets the last day with a completion, so a further best on that same day stays
        // silent. Without completions it stays empty.
        kindRecord.bestDayCheeredOn = currentDay;
    }
    record.all.celebrated = reachedMilestone(record.all.current);
    record.started = true;
    return record;
}

std::vector<DayCounts> dailyCounts(const std::vector<ReminderEvent>& events, qint64 days, Date now,
                                   const Calendar& calendar) {
    // Zero or negative days still give today. With 3, the offsets 2, 1 and 0 put the oldest day
    // first and today last.
    const qint64 n = std::max<qint64>(days, 1);
    const QDate today = calendar.localDay(now);
    std::vector<DayCounts> result;
    for (qint64 offset = n - 1; offset >= 0; --offset) {
        const QDate day = today.addDays(-offset);
        // An offset too large for QDate gives an invalid day, so the result can be shorter than n.
        if (!day.isValid()) continue;
        const Date start = calendar.startOfDay(day);
        const Date end = calendar.startOfDay(day.addDays(1));
        // A day without completions still gets an entry, with empty counts. Its start is included
        // and its end is not, so an event exactly at midnight falls in the later day only.
        DayCounts entry{start, {}};
        for (const auto& event : events)
            if (event.action == ReminderAction::completed && start <= event.timestampUTC && event.timestampUTC < end)
                ++entry.counts[event.kind];
        result.push_back(std::move(entry));
    }
    return result;
}

QString streakLine(qint64 streak, bool countsToday, qint64 doneKinds, qint64 enabledKinds, bool dayOff,
                   const std::optional<LongestRun>& longestRun) {
    if (enabledKinds < 1) return QStringLiteral("Turn on a reminder to start a healthy streak");
    const QString phrase = kindPhrase(enabledKinds);
    // No run to keep and nothing finished today: the text invites a start. A kind's own run is
    // mentioned only with two or more kinds enabled and from 2 days on.
    if (streak < 1 && !countsToday) {
        if (enabledKinds == 1) return QStringLiteral("Do %1 once today to start a healthy streak").arg(phrase);
        if (longestRun && longestRun->days >= 2)
            return QStringLiteral("%1's on a %2-day run. Do %3 today to start a healthy streak")
                .arg(longestRun->name, QString::number(longestRun->days), phrase);
        return QStringLiteral("Do each one once today to start a healthy streak");
    }
    // At least 1 is shown, because a day that counts can arrive here with a streak of 0.
    const QString head = QStringLiteral("%1-day healthy streak").arg(std::max<qint64>(streak, 1));
    // A day already kept is reported as such even when it is a day off, so this test comes first.
    if (countsToday) return head + QString::fromUtf8(", kept today \u2713");
    if (dayOff) return head + QStringLiteral(", safe on your day off");
    if (doneKinds == 0) return head + QStringLiteral(". Do %1 today to keep it going").arg(phrase);
    // With a streak of 4 and one of three kinds done, this reads "4-day healthy streak. Do 2 more
    // today to keep it going".
    return head + QStringLiteral(". Do %1 more today to keep it going").arg(std::max<qint64>(enabledKinds - doneKinds, 0));
}

}  // namespace whiskerly::HealthyStats
