#pragma once

#include "Focus/FocusSession.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <QString>
#include <array>
#include <vector>

namespace whiskerly {

// Counts and totals over focus sessions for today's tiles, the activity charts and duration
// texts. A session belongs where its end lies; it is never spread over the hours it covered.
namespace FocusSummary {

// A half-open range of moments: the lower bound is in, the upper bound is not.
struct Range {
    Date lowerBound;
    Date upperBound;
    bool contains(Date moment) const { return lowerBound <= moment && moment < upperBound; }
    bool operator==(const Range&) const = default;
};

struct DayMinutes {
    Date day;  // start of the calendar day
    double minutes = 0;
    bool operator==(const DayMinutes&) const = default;
};

// Completed sessions ending in the range; stopped ones never count.
int completedCount(const std::vector<FocusSession>& sessions, Range range);
// Focused seconds of every session ending in the range, completed or stopped.
double focusedSeconds(const std::vector<FocusSession>& sessions, Range range);
// 24 values, index = local hour of the session's end, for the sessions ending on `day`.
std::array<double, 24> hourlyMinutes(const std::vector<FocusSession>& sessions, Date day, const Calendar& calendar);
// Seven calendar days, oldest first, ending with the day of `endingOn`.
std::vector<DayMinutes> dailyMinutes(const std::vector<FocusSession>& sessions, Date endingOn,
                                     const Calendar& calendar);
// "0m", "25m", "1h", "1h 30m": whole minutes, cut down.
QString durationText(double seconds);

}  // namespace FocusSummary
}  // namespace whiskerly
