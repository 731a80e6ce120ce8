/*
 * Turns activity counts into the short sentences and rounded figures a reader sees. Each function
 * works from its arguments alone, so they share no state and need no order of calls. Those that
 * return an optional leave it absent when there is nothing worth saying, so a caller tests for
 * that and not for an empty string.
 */
#include "ActivitySummary.h"

#include <QStringList>
#include <cmath>
#include <cstdlib>

namespace whiskerly::ActivitySummary {

std::optional<QString> dayComparison(qint64 today, qint64 yesterday) {
    if (today == 0 && yesterday == 0) return std::nullopt;
    if (today == yesterday) return QStringLiteral("Same as yesterday");
    if (today > yesterday) return QStringLiteral("%1 more than yesterday").arg(today - yesterday);
    return QStringLiteral("%1 fewer than yesterday").arg(yesterday - today);
}

std::optional<QString> weekComparison(qint64 thisWeek, qint64 lastWeek) {
    // Without a positive base there is nothing to divide by, so no line appears however large
    // `thisWeek` is.
    if (lastWeek < 1) return std::nullopt;
    const double change = std::abs(double(thisWeek) - double(lastWeek)) / double(lastWeek) * 100.0;
    // 240 against 200 gives 20; 301 against 300 gives 0.33, which rounds to 0 and reads as the
    // same although the counts differ.
    const auto percent = qint64(std::round(change));
    if (percent == 0) return QStringLiteral("Same as last week");
    if (thisWeek > lastWeek) return QStringLiteral("%1% more than last week").arg(percent);
    return QStringLiteral("%1% less than last week").arg(percent);
}

qint64 dailyAverage(qint64 total, qint64 days) {
    if (days < 1) return 0;
    return qint64(std::round(double(total) / double(days)));
}

std::optional<QString> historyLine(qint64 snoozed, qint64 skipped, qint64 missed, qint64 bestDay, bool week,
                                   std::optional<qint64> doneToday) {
    QString best;
    // A tie counts as a best day: 5 done today with a best of 5 takes this branch.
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
    if (!parts.isEmpty()) lost = QStringLiteral("You ") + parts.join(QStringLiteral(" and "));
    // 2 snoozed, 1 skipped and 3 missed give "You snoozed 2 and skipped 1, and 3 slipped by
    // today."
    if (missed > 0) {
        if (lost.isEmpty())
            lost = QStringLiteral("%1 slipped by").arg(missed);
        else
            lost += QStringLiteral(", and %1 slipped by").arg(missed);
    }
    if (!lost.isEmpty()) lost += week ? QStringLiteral(" this week.") : QStringLiteral(" today.");

    QStringList sentences;
    if (!best.isEmpty()) sentences << best;
    if (!lost.isEmpty()) sentences << lost;
    if (sentences.isEmpty()) return std::nullopt;
    return sentences.join(QLatin1Char(' '));
}

}  // namespace whiskerly::ActivitySummary
