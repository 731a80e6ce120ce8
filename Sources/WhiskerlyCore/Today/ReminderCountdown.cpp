/*
 * Words the time left until a reminder, as a short countdown or a full sentence. Both functions
 * test the states that override a due time first, then share one threshold for being due and one
 * wording for longer waits, so the two texts switch at the same moment.
 */
#include "Today/ReminderCountdown.h"

#include <cmath>

namespace whiskerly::ReminderCountdown {

namespace {

// Less than a minute to go, or already due.
bool isDueSoon(Date dueAt, Date now) { return dueAt - now < 60; }

// "in 25 min", "in 1 h", "in 1 h 5 min"; only for a minute or more.
QString inText(double seconds) {
    // Rounding up comes before the 59 test, so 61 seconds gives 2 min and 3,590 seconds gives 60
    // minutes, worded as 1 h rather than 60 min.
    const auto minutes = qint64(std::ceil(seconds / 60.0));
    if (minutes <= 59) return QStringLiteral("in %1 min").arg(minutes);
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0) return QStringLiteral("in %1 h").arg(hours);
    return QStringLiteral("in %1 h %2 min").arg(hours).arg(rest);
}

// Calling an empty std::function would throw, so a missing callback gives an empty time.
QString timeOf(const std::function<QString(Date)>& time, Date date) { return time ? time(date) : QString(); }

}  // namespace

QString text(std::optional<Date> dueAt, Date now, bool enabled, bool paused, bool showing, bool holding) {
    if (!enabled) return QStringLiteral("Off");
    if (paused) return QStringLiteral("Paused");
    if (holding) {
        // Only a reminder that is showing or due is held back; one further off falls through to
        // its ordinary countdown.
        if (showing || (dueAt && isDueSoon(*dueAt, now))) return QStringLiteral("After focus");
    } else if (showing) {
        return QStringLiteral("Now");
    }
    if (!dueAt) return QStringLiteral("Off hours");
    if (isDueSoon(*dueAt, now)) return QStringLiteral("Now");
    return inText(*dueAt - now);
}

QString nextLine(std::optional<Date> dueAt, Date now, bool enabled, const std::optional<QString>& pausedUntil,
                 bool holding, std::optional<Date> firstAt, const Calendar& calendar,
                 const std::function<QString(Date)>& time, const QLocale& locale) {
    if (!enabled) return QStringLiteral("Off");
    if (pausedUntil) return QStringLiteral("Paused until ") + *pausedUntil;
    if (dueAt) {
        if (isDueSoon(*dueAt, now)) return holding ? QStringLiteral("After your focus") : QStringLiteral("Due now");
        return QStringLiteral("Next ") + inText(*dueAt - now);
    }
    if (!firstAt) return QStringLiteral("Off hours");
    const int days = calendar.daysBetween(now, *firstAt);
    const QString at = timeOf(time, *firstAt);
    if (days == 0) return QStringLiteral("First at ") + at;
    if (days == 1) return QStringLiteral("Tomorrow at ") + at;
    // QLocale counts days from 1 for Monday to 7 for Sunday, so the calendar's weekday is
    // converted first.
    const QString weekday = locale.dayName(Calendar::qtDayOfWeek(calendar.weekday(*firstAt)), QLocale::LongFormat);
    return weekday + QStringLiteral(" at ") + at;
}

}  // namespace whiskerly::ReminderCountdown
