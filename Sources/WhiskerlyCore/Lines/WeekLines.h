#pragma once

#include "Dashboard/WeekGlance.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/WorkSchedule.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace whiskerly {

// The one sentence under the week at a glance. Pure.
namespace WeekLines {

enum class Situation {
    fresh,
    complete,
    goalReached,
    dayOff,
    onTrack,
    leadLag,
    behind,
    steady,
    lastDayOnTrack,
    lastDayBehind
};

enum class Slot { morning = 0, afternoon = 1, evening = 2, night = 3 };

// Keys "done", "lead", "lag", "left".
using Values = std::map<QString, QString>;

// The week line, or nothing. `seed` replaces the day-and-slot seed when given.
std::optional<QString> line(const WeekGlance& glance, Date now, const Calendar& calendar, const WorkSchedule& schedule,
                            const QString& catName, bool quiet, std::optional<std::int64_t> seed = std::nullopt);
std::optional<Situation> situation(const WeekGlance& glance, Date now, const Calendar& calendar,
                                   const WorkSchedule& schedule, bool quiet);
// 5-11 morning, 12-16 afternoon, 17-21 evening, otherwise night.
Slot slot(int hour);
// Days since the calendar day holding 2001-01-01 00:00 UTC, times four, plus the slot; the
// hours before 5:00 belong to the day before.
std::int64_t seed(Date now, const Calendar& calendar);
Values variables(const WeekGlance& glance, Date now, const Calendar& calendar, const WorkSchedule& schedule);
QString render(const QString& line, const QString& catName, const Values& values);
// "Stand", "Stretch", "Water", "Focus".
QString name(const WeekGlance::Habit& habit);
// The morning, afternoon and evening templates of a situation.
const std::vector<QString>& pool(Situation situation, Slot slot);

}  // namespace WeekLines

}  // namespace whiskerly
