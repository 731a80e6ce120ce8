/*
 * Words a week row and its days as short English texts, with weekday names taken from the passed
 * locale. The row label is built from the habit name and the count text, so a change to either
 * shows there too.
 */
#include "Dashboard/WeekGlanceText.h"

#include "Focus/GoalCount.h"

#include <algorithm>

namespace whiskerly::WeekGlanceText {

QString habitName(const WeekGlance::Habit& habit) {
    if (const auto kind = habit.reminderKind()) {
        switch (*kind) {
        case ReminderKind::stand: return QStringLiteral("Stand");
        case ReminderKind::stretch: return QStringLiteral("Stretch");
        case ReminderKind::water: return QStringLiteral("Water");
        }
    }
    return QStringLiteral("Focus");
}

QString countText(const WeekGlance::Row& row) {
    // With a goal of 20 and 8 due so far, 9 done is set against 8, but 21 done against 20. With
    // nothing due and nothing done the text is "0".
    const int denominator = row.done >= row.goal ? row.goal : std::min(row.goalSoFar, row.goal);
    if (denominator < 1) return QString::number(row.done);
    return GoalCount::text(row.done, denominator);
}

QString countTooltip(const WeekGlance::Row& row) {
    return QStringLiteral("Week goal: %1 (%2 a day)").arg(row.goal).arg(row.dailyGoal);
}

QString rowLabel(const WeekGlance::Row& row) {
    const auto met = std::count(row.marks.begin(), row.marks.end(), WeekGlance::Mark::met);
    // The two strings are filled in together; the number then takes the lowest marker left, %3.
    return QStringLiteral("%1: %2, daily goal met on %3 days").arg(habitName(row.habit), countText(row)).arg(met);
}

QString dayTooltip(Date day, int count, int dailyGoal, const Calendar& calendar, const QLocale& locale) {
    const QString weekday = locale.dayName(calendar.localDay(day).dayOfWeek(), QLocale::ShortFormat);
    return weekday + QStringLiteral(": ") + GoalCount::text(count, dailyGoal);
}

QString dayLetter(Date day, const Calendar& calendar, const QLocale& locale) {
    // QDate numbers Monday 1 to Sunday 7, the same numbering QLocale::dayName expects.
    const int weekday = calendar.localDay(day).dayOfWeek();
    const QString narrow = locale.dayName(weekday, QLocale::NarrowFormat);
    // The C locale numbers its days; a letter reads better there.
    if (narrow.isEmpty() || narrow.front().isDigit()) return locale.dayName(weekday, QLocale::ShortFormat).left(1);
    return narrow;
}

}  // namespace whiskerly::WeekGlanceText
