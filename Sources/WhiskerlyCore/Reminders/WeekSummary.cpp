/*
 * Adds up the scheduled minutes of a week, words the total for display, and applies or recognises
 * presets of enabled days.
 */
#include "Reminders/WeekSummary.h"

namespace whiskerly::WeekSummary {

qint64 minutes(const WorkDay& day) {
    if (!day.enabled) return 0;
    // From 22:00 to 6:00 gives 360 - 1320 = -960, and adding 1440 makes 480 minutes.
    const qint64 length = day.endMinute - day.startMinute;
    return length > 0 ? length : length + 1440;
}

QString line(const WorkSchedule& schedule) {
    qint64 workingDays = 0;
    qint64 total = 0;
    for (const auto& day : schedule.days) {
        if (day.enabled) ++workingDays;
        total += minutes(day);
    }
    if (workingDays == 0) return QStringLiteral("No working days");

    // 2700 minutes split into 45 and 0, 90 into 1 and 30, and 165 into 2 and 45; the remainder
    // selects the wording.
    const qint64 hours = total / 60;
    const qint64 rest = total % 60;
    QString amount;
    if (rest == 0)
        amount = QStringLiteral("%1 %2").arg(hours).arg(total == 60 ? QStringLiteral("hour") : QStringLiteral("hours"));
    else if (rest == 30)
        amount = QString::number(hours) + QChar(0x00BD) + QStringLiteral(" hours");
    else
        amount = QStringLiteral("%1 h %2 min").arg(hours).arg(rest);
    return amount + QStringLiteral(" a week over %1 working %2")
                        .arg(workingDays)
                        .arg(workingDays == 1 ? QStringLiteral("day") : QStringLiteral("days"));
}

QString title(Preset preset) {
    switch (preset) {
    case Preset::weekdays: return QStringLiteral("Weekdays");
    case Preset::everyDay: return QStringLiteral("Every day");
    }
    return {};
}

// Index 0 is Sunday, so the weekdays preset enables 1 to 5, Monday to Friday, and switches the
// other days off.
WorkSchedule applied(Preset preset, const WorkSchedule& schedule) {
    WorkSchedule result = schedule;
    for (std::size_t index = 0; index < result.days.size(); ++index)
        result.days[index].enabled = preset == Preset::everyDay || (index >= 1 && index <= 5);
    return result;
}

// Applying a preset changes only the enabled flags, so the comparison can differ only there.
bool matches(Preset preset, const WorkSchedule& schedule) { return applied(preset, schedule) == schedule; }

}  // namespace whiskerly::WeekSummary
