/*
 * Turns a schedule and a moment into the badge's title, detail and progress, and from those into a
 * picture stage and a one-line text. `status` asks for the next boundary first; only when there is
 * one does it tell working time, measured over the merged stretch, from off hours. `Status::text`
 * and `stage` read nothing but the finished Status, so the wording of title and detail steers the
 * one-line form.
 */
#include "Today/WorkdayStatus.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace whiskerly::WorkdayStatus {

namespace {

// Also serves as a marker: `Status::text` compares the title with it.
const QString noWorkingHoursTitle = QStringLiteral("No working hours yet");

// Windows are looked up from two days back (a chain of overnight windows can reach today) to
// the end of the days the schedule's next boundary searches.
constexpr int firstDayOffset = -2;
constexpr int lastDayOffset = 9;

// The stretch of working time around `now`: every window of the days searched that overlaps
// or touches another is merged with it. Nothing when `now` lies in no window.
std::optional<WorkWindow> workingStretch(const WorkSchedule& schedule, Date now, const Calendar& calendar) {
    const QDate today = calendar.localDay(now);
    std::vector<WorkWindow> windows;
    for (int offset = firstDayOffset; offset <= lastDayOffset; ++offset) {
        const QDate day = today.addDays(offset);
        if (!day.isValid()) continue;
        if (auto window = schedule.window(calendar.startOfDay(day), calendar)) windows.push_back(*window);
    }
    // The merge below compares each window with the last stretch only, which needs ascending
    // starts.
    std::sort(windows.begin(), windows.end(), [](const WorkWindow& a, const WorkWindow& b) { return a.start < b.start; });
    std::optional<WorkWindow> merged;
    for (const auto& window : windows) {
        if (merged && window.start <= merged->end) {
            // A window may end inside the stretch, so the later end wins: 9-17 followed by 10-12
            // still ends at 17.
            merged->end = std::max(merged->end, window.end);
            continue;
        }
        // A gap follows the stretch, so it is complete and can be tested for `now` before the next
        // one replaces it.
        if (merged && merged->contains(now)) return merged;
        merged = window;
    }
    if (merged && merged->contains(now)) return merged;
    return std::nullopt;
}

// "1m left", "45m left", "2h 0m left".
QString timeLeft(Date end, Date now) {
    // Rounds up, so 61 seconds read as 2 minutes. 7500 seconds give 125 minutes, shown as "2h 5m
    // left"; zero or negative time falls to the "1" below.
    const auto minutes = qint64(std::ceil((end - now) / 60.0));
    QString amount;
    if (minutes < 1)
        amount = QStringLiteral("1");
    else if (minutes <= 59)
        amount = QString::number(minutes);
    else
        amount = QStringLiteral("%1h %2").arg(minutes / 60).arg(minutes % 60);
    return amount + QStringLiteral("m left");
}

QString weekdayName(Date date, const Calendar& calendar, const QLocale& locale) {
    return locale.dayName(Calendar::qtDayOfWeek(calendar.weekday(date)), QLocale::LongFormat);
}

}  // namespace

Status status(const WorkSchedule& schedule, Date now, const Calendar& calendar,
              const std::function<QString(Date)>& time, const QLocale& locale) {
    const auto boundary = schedule.nextBoundary(now, calendar);
    if (!boundary) return {false, noWorkingHoursTitle, QStringLiteral("Set them on Schedule."), std::nullopt};

    if (schedule.isWorking(now, calendar)) {
        const auto stretch = workingStretch(schedule, now, calendar);
        // Without a stretch the time runs to the next boundary, and the empty progress makes
        // `stage` return `day`.
        if (!stretch) return {true, QStringLiteral("Workday"), timeLeft(*boundary, now), std::nullopt};
        const double length = stretch->end - stretch->start;
        const double progress = std::clamp((now - stretch->start) / length, 0.0, 1.0);
        return {true, QStringLiteral("Workday"), timeLeft(stretch->end, now), progress};
    }

    const QString at = time ? time(*boundary) : QString();
    const int days = calendar.daysBetween(now, *boundary);
    QString detail = QStringLiteral("Back at ") + at;
    // A return on the same day gets no suffix; from two days on the weekday is named.
    if (days == 1)
        detail += QStringLiteral(" tomorrow");
    else if (days != 0)
        detail += QStringLiteral(" on ") + weekdayName(*boundary, calendar, locale);
    const QString title = schedule.isDayOff(now, calendar) ? QStringLiteral("Day off") : QStringLiteral("Off hours");
    return {false, title, detail, std::nullopt};
}

QString text(const WorkSchedule& schedule, Date now, const Calendar& calendar,
             const std::function<QString(Date)>& time, const QLocale& locale) {
    return status(schedule, now, calendar, time, locale).text();
}

Status::Stage Status::stage() const {
    if (!isWorking) return Stage::off;
    if (!progress) return Stage::day;
    // Both limits are strict: exactly 0.15 or 0.85 is still `day`.
    if (*progress < 0.15) return Stage::sunrise;
    if (*progress > 0.85) return Stage::sunset;
    return Stage::day;
}

QString Status::text() const {
    // Relies on the ending `timeLeft` writes; changing that wording there would send working texts
    // to the title-and-detail form below.
    if (isWorking && detail.endsWith(QStringLiteral(" left"))) return detail + QStringLiteral(" in your workday");
    if (title == noWorkingHoursTitle) return title + QStringLiteral(". ") + detail;
    if (!detail.isEmpty()) return title + QStringLiteral(", ") + detail.left(1).toLower() + detail.mid(1);
    return title;
}

bool isDaytime(Date date, const Calendar& calendar) {
    const int hour = calendar.components(date).hour;
    return hour >= 6 && hour <= 17;
}

}  // namespace whiskerly::WorkdayStatus
