/*
 * Decides when to show the invitation to start a focus and words it. evaluate keeps nothing
 * itself: the caller has to pass the returned state into the next call, or the limit per half day
 * is lost.
 */
#include "Focus/FocusNudge.h"

namespace whiskerly::FocusNudge {

QString slot(Date date, const Calendar& calendar) {
    const auto c = calendar.components(date);
    return QStringLiteral("%1-%2-%3-%4")
        .arg(c.year, 4, 10, QLatin1Char('0'))
        .arg(c.month, 2, 10, QLatin1Char('0'))
        .arg(c.day, 2, 10, QLatin1Char('0'))
        .arg(c.hour < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

Evaluation evaluate(const State& state, Date now, std::optional<double> activeFor, bool working, bool paused,
                    bool focusEnabled, bool focusIdle, bool reminderSuggested, const Calendar& calendar) {
    // The state goes back untouched, so a blocked moment does not use up the half day, though the
    // time of a nudge already shown keeps running.
    if (!working || paused || !focusEnabled || !focusIdle || reminderSuggested) return {false, state};
    const QString current = slot(now, calendar);
    if (state.slot == current) {
        // Once shown, the nudge stays for its time and then stays away for the rest of the half day.
        const bool show = state.shownAt && now - *state.shownAt < showFor;
        return {show, state};
    }
    // Negating >= also turns away a NaN duration, which a plain < would let through.
    if (!activeFor || !(*activeFor >= activeBeforeNudge)) return {false, state};
    return {true, State{current, now}};
}

QString line(const QString& catName, int focusMinutes) {
    const QString name = catName.isEmpty() ? QStringLiteral("Your cat") : catName;
    return name + QStringLiteral(" is ready when you are. A %1-minute focus, then a healthy break?").arg(focusMinutes);
}

}  // namespace whiskerly::FocusNudge
