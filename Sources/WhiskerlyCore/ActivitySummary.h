#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace whiskerly {

// Arithmetic and texts of the activity page, over arrays of reminder history events. Pure.
namespace ActivitySummary {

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

}  // namespace ActivitySummary

}  // namespace whiskerly
