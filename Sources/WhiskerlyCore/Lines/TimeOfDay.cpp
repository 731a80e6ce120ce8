/*
 * Sorts hours into four bands and converts the bands to and from their stored names. `at` takes
 * the hour from the given calendar, so the same instant can fall in different bands under
 * different calendars.
 */
#include "Lines/TimeOfDay.h"

namespace whiskerly {

TimeOfDay TimesOfDay::ofHour(int hour) {
    if (hour >= 5 && hour <= 11) return TimeOfDay::morning;
    if (hour >= 12 && hour <= 16) return TimeOfDay::afternoon;
    if (hour >= 17 && hour <= 21) return TimeOfDay::evening;
    // Night wraps around midnight, 22 to 23 and 0 to 4, and also takes in any hour outside 0 to
    // 23.
    return TimeOfDay::night;
}

TimeOfDay TimesOfDay::at(Date date, const Calendar& calendar) { return ofHour(calendar.components(date).hour); }

QString toString(TimeOfDay timeOfDay) {
    switch (timeOfDay) {
    case TimeOfDay::morning: return QStringLiteral("morning");
    case TimeOfDay::afternoon: return QStringLiteral("afternoon");
    case TimeOfDay::evening: return QStringLiteral("evening");
    case TimeOfDay::night: return QStringLiteral("night");
    }
    return {};
}

std::optional<TimeOfDay> timeOfDayFromString(const QString& text) {
    for (auto t : TimesOfDay::allCases)
        if (toString(t) == text) return t;
    return std::nullopt;
}

}  // namespace whiskerly
