#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// The band of the day a line is said in.
enum class TimeOfDay { morning, afternoon, evening, night };

namespace TimesOfDay {
inline constexpr std::array<TimeOfDay, 4> allCases{TimeOfDay::morning, TimeOfDay::afternoon, TimeOfDay::evening,
                                                   TimeOfDay::night};
// By the hour in `calendar`: 5-11 morning, 12-16 afternoon, 17-21 evening, otherwise night.
TimeOfDay at(Date date, const Calendar& calendar);
TimeOfDay ofHour(int hour);
}  // namespace TimesOfDay

QString toString(TimeOfDay timeOfDay);
std::optional<TimeOfDay> timeOfDayFromString(const QString& text);

}  // namespace whiskerly
