#pragma once

#include "Platform/ClosedRange.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Platform/Json.h"

#include <QJsonObject>
#include <expected>
#include <optional>
#include <vector>

namespace whiskerly {

// One weekday of the working week, in minutes after local midnight. A day whose start is not
// before its end runs past midnight and ends on the next calendar day.
struct WorkDay {
    bool enabled = true;
    qint64 startMinute = 540;
    qint64 endMinute = 1080;

    bool isOvernight() const { return startMinute >= endMinute; }
    // 9:00 to 18:00.
    static constexpr WorkDay standard() { return {true, 540, 1080}; }

    QJsonObject toJson() const;
    // All three keys are required; no range check.
    static std::expected<WorkDay, JsonError> fromJson(const QJsonValue& value);

    bool operator==(const WorkDay&) const = default;
};

// A working window: the start is included, the end is not.
struct WorkWindow {
    Date start;
    Date end;

    bool contains(Date moment) const { return start <= moment && moment < end; }
    bool operator==(const WorkWindow&) const = default;
};

// The working week, Sunday first, with the idle threshold and the stored pause end.
// Working-hours questions follow local clock time through the calendar they are given; the
// pause is only stored here and is applied by the scheduler.
struct WorkSchedule {
    static constexpr ClosedRange<qint64> idleThresholdRange{1, 30};
    static constexpr qint64 defaultIdleThresholdMinutes = 5;

    std::vector<WorkDay> days = std::vector<WorkDay>(7, WorkDay::standard());
    qint64 idleThresholdMinutes = defaultIdleThresholdMinutes;
    std::optional<Date> pausedUntil;

    WorkSchedule() = default;
    // Normalises, as validated() does.
    WorkSchedule(std::vector<WorkDay> days, qint64 idleThresholdMinutes, std::optional<Date> pausedUntil);

    // Seven days with minutes limited to 0...1439 (equal start and end become 9:00 to 18:00,
    // keeping the flag), any other number of days replaced by seven standard days, and the
    // threshold limited to its range.
    WorkSchedule validated() const;
    // Every day with these hours, each keeping its flag; the threshold and pause unchanged.
    // Not validated: the store does that when the schedule is saved.
    WorkSchedule settingHours(qint64 start, qint64 end) const;

    // The entry of the weekday of `moment`; nothing when the list has no such entry.
    std::optional<WorkDay> day(Date moment, const Calendar& calendar) const;
    bool isDayOff(Date moment, const Calendar& calendar) const;
    // The window of the calendar day containing `moment`: nothing on a day off or when the end
    // does not come after the start.
    std::optional<WorkWindow> window(Date forDayStarting, const Calendar& calendar) const;
    // Yesterday's window (which may run into today) and today's are the only ones that count.
    bool isWorking(Date moment, const Calendar& calendar) const;
    // The earliest start or end of a window strictly after `moment`, over the day before and the
    // next nine days; nothing when every day is off.
    std::optional<Date> nextBoundary(Date after, const Calendar& calendar) const;

    QJsonObject toJson() const;
    // Strict: a missing required key or a wrong type anywhere fails the whole schedule.
    // Not normalised here.
    static std::expected<WorkSchedule, JsonError> fromJson(const QJsonValue& value);

    bool operator==(const WorkSchedule&) const = default;

private:
    std::optional<WorkWindow> windowOfDay(QDate day, const Calendar& calendar) const;
};

}  // namespace whiskerly
