#pragma once

#include "Dashboard/WeekGlance.h"

#include <QLocale>
#include <QString>

namespace whiskerly {

// The words of the home page's week card. Pure.
namespace WeekGlanceText {

// "Stand", "Stretch", "Water", "Focus".
QString habitName(const WeekGlance::Habit& habit);
// Done against the week's goal once it is met, else against what was due so far (never more
// than the goal); the bare number when nothing was due yet.
QString countText(const WeekGlance::Row& row);
// "Week goal: 20 (4 a day)"
QString countTooltip(const WeekGlance::Row& row);
// "Stand: 3 of 8, daily goal met on 1 days"
QString rowLabel(const WeekGlance::Row& row);
// "Mon: 2 of 4" for the day starting at `day`.
QString dayTooltip(Date day, int count, int dailyGoal, const Calendar& calendar, const QLocale& locale = QLocale());
// The one-letter weekday of the day starting at `day` ("M").
QString dayLetter(Date day, const Calendar& calendar, const QLocale& locale = QLocale());

}  // namespace WeekGlanceText

}  // namespace whiskerly
