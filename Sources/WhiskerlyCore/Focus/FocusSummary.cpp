/*
 * Computes counts, sums and chart data from a list of sessions, holding no state. A session is
 * placed by its end alone, so one that started before a range or a day still counts in full. The
 * range functions compare moments, while the chart functions turn the end into a local day through
 * the calendar. The input needs no order, since each function scans the whole list.
 */
#include "Focus/FocusSummary.h"

#include <cmath>

namespace whiskerly::FocusSummary {

int completedCount(const std::vector<FocusSession>& sessions, Range range) {
    int count = 0;
    for (const auto& s : sessions)
        if (s.completed && range.contains(s.end)) ++count;
    return count;
}

double focusedSeconds(const std::vector<FocusSession>& sessions, Range range) {
    double total = 0;
    for (const auto& s : sessions)
        if (range.contains(s.end)) total += s.focusedSeconds;
    return total;
}

// A session's whole length goes to one slot: 50 minutes ending at 14:05 add 50 to index 14 and
// nothing to 13. A slot can therefore exceed 60.
std::array<double, 24> hourlyMinutes(const std::vector<FocusSession>& sessions, Date day, const Calendar& calendar) {
    std::array<double, 24> minutes{};
    const QDate target = calendar.localDay(day);
    for (const auto& s : sessions) {
        const auto c = calendar.components(s.end);
        if (QDate(c.year, c.month, c.day) != target) continue;
        if (c.hour >= 0 && c.hour < 24) minutes[size_t(c.hour)] += s.focusedSeconds / 60.0;
    }
    return minutes;
}

std::vector<DayMinutes> dailyMinutes(const std::vector<FocusSession>& sessions, Date endingOn,
                                     const Calendar& calendar) {
    const QDate last = calendar.localDay(endingOn);
    std::vector<DayMinutes> days;
    days.reserve(7);
    // Days are stepped on the calendar and not in blocks of 86,400 seconds, so a clock change
    // cannot shift or repeat a day. Days without sessions stay in the list with 0.
    for (int back = 6; back >= 0; --back) {
        const QDate day = last.addDays(-back);
        if (!day.isValid()) continue;
        days.push_back({calendar.startOfDay(day), 0});
    }
    for (const auto& s : sessions) {
        const QDate day = calendar.localDay(s.end);
        // With the 10th as last day, a session on the 4th has offset 6 and counts; one on the 3rd
        // has 7, and one on the 11th has -1, so both are dropped.
        const qint64 offset = day.daysTo(last);
        if (offset < 0 || offset > 6) continue;
        const Date start = calendar.startOfDay(day);
        for (auto& entry : days)
            if (entry.day == start) entry.minutes += s.focusedSeconds / 60.0;
    }
    return days;
}

QString durationText(double seconds) {
    // A non-finite duration reads as nothing focused.
    const double clean = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    const qint64 minutes = qint64(std::floor(clean / 60.0));
    // 3,599 seconds give "59m", 3,600 give "1h" and 5,400 give "1h 30m".
    if (minutes < 60) return QStringLiteral("%1m").arg(minutes);
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0) return QStringLiteral("%1h").arg(hours);
    return QStringLiteral("%1h %2m").arg(hours).arg(rest);
}

}  // namespace whiskerly::FocusSummary
