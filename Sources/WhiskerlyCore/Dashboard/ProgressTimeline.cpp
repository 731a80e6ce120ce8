#include "Dashboard/ProgressTimeline.h"

#include <algorithm>
#include <cmath>

namespace whiskerly::ProgressTimeline {

namespace {

constexpr double hour = 3600;
constexpr qint64 defaultStartMinute = 540;
constexpr qint64 defaultEndMinute = 1080;

// A minute of the day as a wall-clock time of `day`; the end of the day for 24:00 or later.
Date wallClock(QDate day, qint64 minute, const Calendar& calendar) {
    if (minute >= 1440) return calendar.startOfDay(day.addDays(1));
    return calendar.date(day, int(minute / 60), int(minute % 60), 0);
}

}  // namespace

Date startOfHour(Date date, const Calendar& calendar) {
    // Back by the local minutes and seconds: right in zones off by half an hour, and on the
    // repeated hour of an autumn change, where the wall clock names two different instants.
    const DateComponents local = calendar.components(date);
    const double fraction = date.secondsSinceReferenceDate - std::floor(date.secondsSinceReferenceDate);
    return date - (local.minute * 60 + local.second + fraction);
}

ClosedRange<Date> window(const WorkSchedule& schedule, Date now, const std::vector<Date>& times,
                         const Calendar& calendar) {
    const QDate today = calendar.localDay(now);
    qint64 startMinute = defaultStartMinute;
    qint64 endMinute = defaultEndMinute;
    const auto index = std::size_t(calendar.weekday(now) - 1);
    if (index < schedule.days.size()) {
        const WorkDay& day = schedule.days[index];
        if (day.enabled && day.startMinute < day.endMinute) {
            startMinute = day.startMinute;
            endMinute = day.endMinute;
        }
    }
    const Date workStart = wallClock(today, startMinute, calendar);
    const Date workEnd = wallClock(today, endMinute, calendar);

    Date low = workStart;
    Date high = std::max(workEnd, now);
    for (Date t : times) {
        if (!calendar.isSameDay(t, now)) continue;
        low = std::min(low, t);
        high = std::max(high, t);
    }
    const Date lower = startOfHour(low, calendar);
    const Date highHour = startOfHour(high, calendar);
    const Date roundedHigh = highHour == high ? high : highHour + hour;
    const Date nextMidnight = calendar.startOfNextDay(now);
    const Date upper = std::max(lower + hour, std::min(nextMidnight, roundedHigh));
    return {lower, upper};
}

std::vector<Bucket> hourly(const std::vector<Date>& times, const ClosedRange<Date>& window, const Calendar& calendar) {
    std::vector<Bucket> buckets;
    for (Date h = startOfHour(window.lowerBound, calendar); h < window.upperBound; h += hour) {
        const Date end = h + hour;
        const auto count = std::count_if(times.begin(), times.end(), [&](Date t) { return h <= t && t < end; });
        buckets.emplace_back(h, int(count));
    }
    return buckets;
}

}  // namespace whiskerly::ProgressTimeline
