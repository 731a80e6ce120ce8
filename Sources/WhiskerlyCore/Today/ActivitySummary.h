#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/ReminderEvent.h"
#include "Reminders/ReminderKind.h"

#include <QString>
#include <QtGlobal>
#include <map>
#include <optional>
#include <vector>

namespace whiskerly {

// How a kind's reminders were answered over a range. `missed` also holds the interrupted
// ones; showings themselves count nowhere.
struct ActivityActionCounts {
    qint64 done = 0;
    qint64 snoozed = 0;
    qint64 skipped = 0;
    qint64 missed = 0;

    bool operator==(const ActivityActionCounts&) const = default;
};

// Completed breaks of one calendar day; a kind with none has no entry.
struct ActivityDay {
    Date day;  // start of the day
    std::map<ReminderKind, qint64> counts;

    bool operator==(const ActivityDay&) const = default;
};

// Arithmetic and texts of the activity page, over arrays of reminder history events. Pure.
// Ranges include their start and exclude their end.
namespace ActivitySummary {

// Completed breaks per kind in each of the 24 local hours of the day of `day`.
std::vector<std::map<ReminderKind, qint64>> hourly(const std::vector<ReminderEvent>& events, Date day,
                                                   const Calendar& calendar);
// The seven days ending with the day of `endingOn`, oldest first, days without breaks included.
std::vector<ActivityDay> daily(const std::vector<ReminderEvent>& events, Date endingOn, const Calendar& calendar);
// Completed breaks stamped in [from, to).
qint64 doneCount(const std::vector<ReminderEvent>& events, Date from, Date to);
// The answers to the kind's reminders stamped in [from, to).
ActivityActionCounts actionCounts(ReminderKind kind, const std::vector<ReminderEvent>& events, Date from, Date to);

// "Same as yesterday", "3 more than yesterday", "1 fewer than yesterday"; absent when both are 0.
std::optional<QString> dayComparison(qint64 today, qint64 yesterday);

// The change in whole percent: "Same as last week" when it rounds to 0, else "20% more than last
// week" or "50% less than last week"; absent when there is no last week to compare with.
std::optional<QString> weekComparison(qint64 thisWeek, qint64 lastWeek);

// total / days rounded half away from zero; 0 for fewer than one day.
qint64 dailyAverage(qint64 total, qint64 days);

// A kind's one-line history: its best day, then what was snoozed, skipped or let slip.
// `week` selects the week view's wording; `doneToday` is given in the day view of today only.
std::optional<QString> historyLine(qint64 snoozed, qint64 skipped, qint64 missed, qint64 bestDay, bool week,
                                   std::optional<qint64> doneToday);

// The timeline lists answers, not showings.
bool isTimelineEvent(const ReminderEvent& event);
// The timeline's label of an action: "Shown", "Snoozed", "Done", ...
QString word(ReminderAction action);

}  // namespace ActivitySummary

}  // namespace whiskerly
