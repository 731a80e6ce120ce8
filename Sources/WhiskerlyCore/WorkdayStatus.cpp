/*
 * Derives the badge's picture stage and one-line text from a filled-in Status, and tells day from
 * night by the hour. `text` depends on the exact wording of title and detail.
 */
#include "WorkdayStatus.h"

namespace whiskerly::WorkdayStatus {

namespace {

const QString noWorkingHoursTitle = QStringLiteral("No working hours yet");

}  // namespace

Status::Stage Status::stage() const {
    if (!isWorking) return Stage::off;
    if (!progress) return Stage::day;
    // Missing progress has already returned above, so the dereference is valid here.
    if (*progress < 0.15) return Stage::sunrise;
    if (*progress > 0.85) return Stage::sunset;
    return Stage::day;
}

QString Status::text() const {
    if (isWorking && detail.endsWith(QStringLiteral(" left"))) return detail + QStringLiteral(" in your workday");
    if (title == noWorkingHoursTitle) return title + QStringLiteral(". ") + detail;
    // Lowers only the first letter, so "Back at 9:00 AM" keeps its "AM".
    if (!detail.isEmpty()) return title + QStringLiteral(", ") + detail.left(1).toLower() + detail.mid(1);
    return title;
}

bool isDaytime(Date date, const Calendar& calendar) {
    const int hour = calendar.components(date).hour;
    return hour >= 6 && hour <= 17;
}

}  // namespace whiskerly::WorkdayStatus
