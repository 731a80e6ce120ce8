#pragma once

#include "Reminders/WorkSchedule.h"

#include <QString>
#include <QtGlobal>
#include <array>

namespace whiskerly {

// The schedule page's one-line summary of the working week and its one-tap presets.
namespace WeekSummary {

// Working minutes of one day: 0 when off; a day whose end is not after its start runs past
// midnight, and equal start and end count as a whole day.
qint64 minutes(const WorkDay& day);

// "45 hours a week over 5 working days", "1½ hours a week over 1 working day",
// "2 h 45 min a week over 1 working day" or "No working days".
QString line(const WorkSchedule& schedule);

enum class Preset { weekdays, everyDay };

// In the order the buttons are shown.
inline constexpr std::array<Preset, 2> allPresets{Preset::weekdays, Preset::everyDay};

QString title(Preset preset);
// The schedule with the preset's pattern of enabled days; times, threshold and pause unchanged.
WorkSchedule applied(Preset preset, const WorkSchedule& schedule);
// The schedule's enabled days already follow the preset.
bool matches(Preset preset, const WorkSchedule& schedule);

}  // namespace WeekSummary

}  // namespace whiskerly
