/*
 * Works out the focus streak from a record, the time and the work schedule, returning new values
 * and leaving its arguments unchanged. completed() is the central step: it raises the day count,
 * extends or restarts the run and picks a cheer. rebuilt() replays history through completed(),
 * and restored() merges that result into an incomplete stored record. current() reads the run and
 * uncounted() takes today back out of it, both relying on lastDay as the last counted day.
 * nextMilestone() feeds the fraction and the detail line.
 */
#include "Focus/FocusStreak.h"

#include <algorithm>

namespace whiskerly::FocusStreak {

namespace {

int effectiveGoal(int goal) { return std::max(goal, 1); }

using StreakDays::isWorkingDay;

// Calendar days from today to the record's last day: 0 today, negative for an earlier day,
// positive when a clock or time-zone change left the last day ahead of today.
std::optional<int> daysFromTodayToLastDay(const FocusStreakRecord& record, Date today, const Calendar& calendar) {
    if (!record.lastDay) return std::nullopt;
    return calendar.daysBetween(today, *record.lastDay);
}

std::optional<Date> later(std::optional<Date> a, std::optional<Date> b) {
    if (!a) return b;
    if (!b) return a;
    return std::max(*a, *b);
}

}  // namespace

Outcome completed(const FocusStreakRecord& record, Date now, int completedToday, int goal,
                  const WorkSchedule& schedule, const Calendar& calendar) {
    const Date today = calendar.startOfDay(now);
    FocusStreakRecord r = record;
    std::optional<StreakCheer> dayCheer;

    if (completedToday > record.bestDayCount) {
        r.bestDayCount = completedToday;
        const bool cheeredToday = record.dayRecordCheeredOn && calendar.isSameDay(*record.dayRecordCheeredOn, today);
        // The test uses the old best: going from 2 to 3 is silent, going from 3 to 4 is cheered,
        // and a fifth session on the same day raises the count without a second cheer.
        if (record.bestDayCount >= recordFloor && !cheeredToday) {
            r.dayRecordCheeredOn = today;
            dayCheer = StreakCheers::MostInADay{completedToday};
        }
    }

    if (completedToday < effectiveGoal(goal)) return {r, dayCheer};

    // Already counted. A last day ahead of today (the clock went back, or the time zone moved
    // the day boundary) also counts as counted: the run is kept rather than restarted.
    const auto offset = daysFromTodayToLastDay(record, today, calendar);
    if (offset && *offset >= 0) return {r, dayCheer};

    if (record.lastDay && onlyDaysOffBetween(*record.lastDay, today, schedule, calendar)) {
        r.current = record.current + 1;
    } else {
        r.current = 1;
        r.celebrated = 0;
        // The old best is kept aside because best grows along with the new run and could no longer
        // show what there was to beat.
        r.bestBeforeRun = record.best;
        r.recordCheered = false;
    }
    r.lastDay = today;
    r.best = std::max(record.best, r.current);

    std::optional<StreakCheer> cheer = dayCheer;
    bool recordCheer = false;
    // A run gets this cheer once: with bestBeforeRun at 5 it comes when current reaches 6, and
    // recordCheered blocks it on the next counted day.
    if (!r.recordCheered && r.bestBeforeRun >= recordFloor && r.bestBeforeRun < r.current) {
        r.recordCheered = true;
        recordCheer = true;
        cheer = StreakCheers::LongestStreak{r.current, r.bestBeforeRun};
    }

    // The loop keeps the last match, which is the highest milestone reached as long as milestones
    // is in ascending order.
    std::optional<int> reached;
    for (int m : milestones)
        if (r.current >= m && r.celebrated < m) reached = m;
    // A milestone passed without being hit exactly is not cheered.
    if (reached && r.current == *reached) {
        r.celebrated = *reached;
        if (!recordCheer) cheer = StreakCheers::Milestone{*reached};
    }
    return {r, cheer};
}

FocusStreakRecord rebuilt(const std::vector<FocusSession>& sessions, int goal, const WorkSchedule& schedule,
                          const Calendar& calendar) {
    std::vector<FocusSession> done;
    std::copy_if(sessions.begin(), sessions.end(), std::back_inserter(done),
                 [](const FocusSession& s) { return s.completed; });
    // Time order lets a single counter number the sessions of each day, and completed() would
    // ignore a day earlier than lastDay for the run.
    std::stable_sort(done.begin(), done.end(), [](const FocusSession& a, const FocusSession& b) { return a.end < b.end; });

    FocusStreakRecord record;
    std::optional<Date> previousDay;
    int count = 0;
    for (const auto& session : done) {
        const Date day = calendar.startOfDay(session.end);
        // Three sessions on one day are passed on as 1, 2 and 3; the next day starts at 1 again.
        count = previousDay && *previousDay == day ? count + 1 : 1;
        previousDay = day;
        record = completed(record, day, count, goal, schedule, calendar).record;
    }

    record.celebrated = 0;
    for (int m : milestones)
        if (m <= record.current) record.celebrated = m;
    // This leaves out the recordFloor test of completed(), so a run of 3 after a best of 2 is also
    // marked as cheered.
    record.recordCheered = record.bestBeforeRun < record.current;
    record.dayRecordCheeredOn = previousDay;
    return record;
}

FocusStreakRecord restored(const FocusStreakRecord& stored, const std::vector<FocusSession>& recentSessions,
                           int goal, const WorkSchedule& schedule, const Calendar& calendar) {
    if (stored.lastDay && stored.bestDayCount > 0) return stored;
    const FocusStreakRecord fromHistory = rebuilt(recentSessions, goal, schedule, calendar);

    if (!stored.lastDay && fromHistory.lastDay) {
        FocusStreakRecord r = fromHistory;
        if (stored.best > r.current) {
            // The stored best came from an earlier run: it is what this run has to beat.
            r.bestBeforeRun = std::max(r.bestBeforeRun, stored.best);
            // A stored best of 10 with a rebuilt run of 4 leaves the flag false, so the record
            // cheer is still to come at 11.
            r.recordCheered = r.bestBeforeRun < r.current;
        }
        r.best = std::max(r.best, stored.best);
        if (stored.bestDayCount > r.bestDayCount) r.bestDayCount = stored.bestDayCount;
        r.dayRecordCheeredOn = later(r.dayRecordCheeredOn, stored.dayRecordCheeredOn);
        return r;
    }

    // Here the stored run has its own last day, or history has none to offer, so only the busiest
    // day may be raised.
    FocusStreakRecord r = stored;
    if (fromHistory.bestDayCount > stored.bestDayCount) {
        r.bestDayCount = fromHistory.bestDayCount;
        r.dayRecordCheeredOn = fromHistory.dayRecordCheeredOn;
    }
    return r;
}

// The record itself is not changed, so a broken run keeps its old number there until completed()
// starts a new one.
int current(const FocusStreakRecord& record, Date now, const WorkSchedule& schedule, const Calendar& calendar) {
    const Date today = calendar.startOfDay(now);
    const auto offset = daysFromTodayToLastDay(record, today, calendar);
    if (!offset) return 0;
    if (*offset >= 0) return record.current;
    return onlyDaysOffBetween(*record.lastDay, today, schedule, calendar) ? record.current : 0;
}

FocusStreakRecord uncounted(const FocusStreakRecord& record, Date now, const WorkSchedule& schedule,
                            const Calendar& calendar) {
    // This also makes a second call on the same day harmless to the count, since lastDay no longer
    // falls on today after the first.
    if (!countsToday(record, now, calendar)) return record;
    FocusStreakRecord r = record;
    const int newCurrent = std::max(record.current - 1, 0);
    // When the current run held the best, the best drops with it, though not below bestBeforeRun:
    // current 6, best 6 and bestBeforeRun 5 end as 5 and 5.
    if (record.current == record.best) r.best = std::max(record.bestBeforeRun, newCurrent);
    r.current = newCurrent;
    r.lastDay.reset();
    if (newCurrent > 0) {
        const QDate today = calendar.localDay(now);
        // The shortened run needs a last day to continue from, so the nearest working day of the
        // past week is taken. If there is none, lastDay stays empty and current() gives 0.
        for (int back = 1; back <= 7; ++back) {
            const QDate day = today.addDays(-back);
            if (!day.isValid()) break;
            if (isWorkingDay(day, schedule)) {
                r.lastDay = calendar.startOfDay(day);
                break;
            }
        }
    }
    return r;
}

bool countsToday(const FocusStreakRecord& record, Date now, const Calendar& calendar) {
    return record.lastDay && calendar.isSameDay(*record.lastDay, now);
}

std::optional<NextMilestone> nextMilestone(int streak) {
    // At or beyond the last milestone there is no next one, and milestoneFraction() then returns
    // nothing too.
    if (streak < 1 || streak >= milestones.back()) return std::nullopt;
    for (int m : milestones)
        if (m > streak) return NextMilestone{m, m - streak};
    return std::nullopt;
}

std::optional<double> milestoneFraction(int streak) {
    const auto next = nextMilestone(streak);
    if (!next) return std::nullopt;
    return double(streak) / double(next->milestone);
}

namespace {

QString milestonePhrase(const NextMilestone& next) {
    const QString days = next.daysLeft == 1 ? QStringLiteral("1 more day") : QStringLiteral("%1 more days").arg(next.daysLeft);
    return days + QStringLiteral(" to reach %1").arg(next.milestone);
}

}  // namespace

QString todayLine(int streak, bool countsToday, int completedToday, int goal, bool dayOff) {
    const int wanted = effectiveGoal(goal);
    // The order matters: a counted day shows as done even on a day off, and a day off without a
    // streak falls through to the plain counts.
    if (countsToday) return QStringLiteral("Done for today \u2713");
    if (dayOff && streak > 0) return QStringLiteral("Day off");
    if (completedToday < 1) return QStringLiteral("0 of %1 today").arg(wanted);
    return QStringLiteral("%1 to go today").arg(std::max(0, wanted - completedToday));
}

QString detailLine(int streak, int best, int goal, bool countsToday, bool dayOff, const QString& catName) {
    const auto next = nextMilestone(streak);
    if (streak < 1) {
        QString line = goal > 1 ? QStringLiteral("Finish %1 focuses today to start a new streak.").arg(goal)
                                : QStringLiteral("Finish a focus today to start a new streak.");
        if (best > 0) {
            const QString run = best == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(best);
            line += QStringLiteral(" Your best run was ") + run + QStringLiteral(", let's beat it!");
        }
        return line;
    }
    if (dayOff && !countsToday) return QStringLiteral("Rest up, your streak is safe.");
    if (countsToday) {
        const QString name = catName.isEmpty() ? QStringLiteral("Your cat") : catName;
        QString line = name + QStringLiteral(" is proud of you.");
        if (next) line += QStringLiteral(" ") + milestonePhrase(*next) + QStringLiteral("!");
        return line;
    }
    QStringList parts;
    if (next) parts << milestonePhrase(*next) + QStringLiteral(".");
    // The streak is at least 1 here, so a larger best is at least 2 and the plural fits. With no
    // next milestone and no better run, the line is empty.
    if (streak < best) parts << QStringLiteral("Your best is %1 days.").arg(best);
    return parts.join(QLatin1Char(' '));
}

}  // namespace whiskerly::FocusStreak
