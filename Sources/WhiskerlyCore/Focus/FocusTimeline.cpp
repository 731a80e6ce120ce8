/*
 * Builds the rows of a combined list and words the focus ones. Both functions depend only on their
 * arguments.
 */
#include "Focus/FocusTimeline.h"

#include <algorithm>
#include <cmath>

namespace whiskerly::FocusTimeline {

std::vector<ActivityTimelineRow> merge(const std::vector<ReminderEvent>& events,
                                       const std::vector<FocusSession>& sessions, Date since) {
    std::vector<ActivityTimelineRow> rows;
    rows.reserve(events.size() + sessions.size());
    for (const auto& e : events)
        if (e.timestampUTC >= since) rows.push_back(ActivityTimelineRow::reminder(e));
    for (const auto& s : sessions)
        if (s.end >= since) rows.push_back(ActivityTimelineRow::focus(s));
    // Reminder rows were pushed first, and a stable sort keeps that order for equal dates;
    // std::sort would not promise it.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ActivityTimelineRow& a, const ActivityTimelineRow& b) { return a.date() > b.date(); });
    return rows;
}

QString text(const FocusSession& session) {
    // A completed session shows its planned length, a stopped one the time actually focused.
    if (session.completed) return QStringLiteral("Focus %1 min, completed").arg(session.plannedMinutes);
    const double seconds = std::isfinite(session.focusedSeconds) ? session.focusedSeconds : 0.0;
    // The clamp comes before the cast because converting a double outside qint64's range is
    // undefined. 779 seconds give 12, and a negative value gives 0.
    const qint64 minutes = qint64(std::clamp(std::trunc(seconds / 60.0), 0.0, 1e15));
    return QStringLiteral("Focus %1 min, stopped").arg(minutes);
}

}  // namespace whiskerly::FocusTimeline
