#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/HealthyRecord.h"
#include "Reminders/ReminderEvent.h"
#include "Reminders/ReminderKind.h"
#include "Reminders/WorkSchedule.h"

#include <QString>
#include <QtGlobal>
#include <map>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace whiskerly {

// Rules that turn completed breaks into streaks, records and words. Stateless and pure.
namespace HealthyStats {

// A celebration the cat says when a completed break deserves one.
struct Cheer {
    // The kind's day streak has just reached the milestone `days`.
    struct KindStreak {
        ReminderKind kind;
        qint64 days;
        bool operator==(const KindStreak&) const = default;
    };
    // The all-kinds streak has just reached the milestone `days`.
    struct AllStreak {
        qint64 days;
        bool operator==(const AllStreak&) const = default;
    };
    // `count` breaks of the kind today beat its previous best day.
    struct BestDay {
        ReminderKind kind;
        qint64 count;
        bool operator==(const BestDay&) const = default;
    };

    std::variant<KindStreak, AllStreak, BestDay> value;

    static Cheer kindStreak(ReminderKind kind, qint64 days) { return {KindStreak{kind, days}}; }
    static Cheer allStreak(qint64 days) { return {AllStreak{days}}; }
    static Cheer bestDay(ReminderKind kind, qint64 count) { return {BestDay{kind, count}}; }

    // What the cat says: "7 days in a row of drinking water!", "New record: 5 stretches today!".
    QString text() const;

    bool operator==(const Cheer&) const = default;
};

// "stand-ups", "stretches", "sips".
QString plural(ReminderKind kind);

// A record with one more break applied and what deserves a cheer, in the order the cat says it.
struct Completed {
    HealthyRecord record;
    std::vector<Cheer> cheers;

    bool operator==(const Completed&) const = default;
};

// Applies one completed break of `kind` at `now`. `countToday` is that day's number of completed
// breaks of the kind including this one; `doneToday` the kinds with a completed break that day,
// `kind` included; `enabled` the kinds switched on. The kind's streak counts the day whether or
// not the kind is enabled; the all-kinds streak counts it once every enabled kind is done.
// A new best day is cheered at most once a day per kind, and only after an old best of 3 or more.
// Leaves `started` as it was.
Completed completed(const HealthyRecord& record, ReminderKind kind, Date now, qint64 countToday,
                    const std::set<ReminderKind>& doneToday, const std::set<ReminderKind>& enabled,
                    const WorkSchedule& schedule, const Calendar& calendar);

// Rebuilds the record from a reminder history, judging every past day against today's
// `enabled` set. Milestones already reached and today's best day are marked as cheered so that
// nothing is cheered twice. The result is `started`.
HealthyRecord built(const std::vector<ReminderEvent>& events, const std::set<ReminderKind>& enabled,
                    const WorkSchedule& schedule, const Calendar& calendar);

// Completed breaks of each kind on one calendar day; a kind with none has no entry.
struct DayCounts {
    Date day;  // start of the day
    std::map<ReminderKind, qint64> counts;

    bool operator==(const DayCounts&) const = default;
};

// The last `days` days (at least one), oldest first, ending with the day of `now`.
std::vector<DayCounts> dailyCounts(const std::vector<ReminderEvent>& events, qint64 days, Date now,
                                   const Calendar& calendar);

// The enabled kind with the longest run, for the streak sentence.
struct LongestRun {
    QString name;
    qint64 days = 0;

    bool operator==(const LongestRun&) const = default;
};

// The one-line streak sentence shown with the statistics. `streak` is the all-kinds streak as
// shown today, `countsToday` whether it already counts today, `doneKinds` how many enabled kinds
// were done today out of `enabledKinds`.
QString streakLine(qint64 streak, bool countsToday, qint64 doneKinds, qint64 enabledKinds, bool dayOff,
                   const std::optional<LongestRun>& longestRun);

}  // namespace HealthyStats

}  // namespace whiskerly
