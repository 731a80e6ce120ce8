#pragma once

#include "Platform/Calendar.h"
#include "Platform/ClosedRange.h"
#include "Platform/Date.h"
#include "Reminders/WorkSchedule.h"

#include <utility>
#include <vector>

namespace whiskerly {

// The time rules behind today's hourly progress chart: the stretch of today it spans and how
// many moments fall into each hour of it. Hours are those of the calendar's local clock, so a
// zone half an hour off UTC starts its hours at :30 UTC. Pure.
namespace ProgressTimeline {

struct Step {
    Date time;
    int count = 0;
    bool operator==(const Step&) const = default;
};

// (start of the hour, moments in it)
using Bucket = std::pair<Date, int>;

// From today's working start (9:00 on a day without hours, or one that runs past midnight),
// widened to today's earliest moment, to the latest of the working end, `now` and today's
// moments rounded up to a full hour; never past next midnight unless the one-hour minimum needs
// it. Working times are wall-clock times of the day, so a daylight-saving day keeps them; moments
// of other days play no part.
ClosedRange<Date> window(const WorkSchedule& schedule, Date now, const std::vector<Date>& times,
                         const Calendar& calendar);
// One bucket per hour from the hour holding the lower bound up to (not including) the hour
// starting at the upper bound; zero counts included, earliest first.
std::vector<Bucket> hourly(const std::vector<Date>& times, const ClosedRange<Date>& window, const Calendar& calendar);

// The start of the local-clock hour that holds `date`.
Date startOfHour(Date date, const Calendar& calendar);

}  // namespace ProgressTimeline

}  // namespace whiskerly
