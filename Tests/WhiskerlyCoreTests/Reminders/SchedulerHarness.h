#pragma once

#include "Reminders/ReminderScheduler.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace whiskerly {

// Readable dates in failures: ISO time in UTC.
inline void PrintTo(const Date& date, std::ostream* os) { *os << date.isoString().toStdString(); }

namespace testing {

// Ids 1, 2, 3, ... so that tables can name them.
inline QUuid numberedID(uint n) { return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }
inline uint idNumber(const QUuid& id) { return id.data1; }

// "present water #1", "dismiss #1 resolved", "record completed water #1 bubble".
inline std::string describe(const SchedulerEffect& effect) {
    if (const auto* present = effect.asPresent())
        return "present " + toString(present->occurrence.kind).toStdString() + " #" +
               std::to_string(idNumber(present->occurrence.id));
    if (const auto* dismiss = effect.asDismiss())
        return "dismiss #" + std::to_string(idNumber(dismiss->id)) + " " + toString(dismiss->reason).toStdString();
    const auto& event = effect.asRecord()->event;
    return "record " + toString(event.action).toStdString() + " " + toString(event.kind).toStdString() + " #" +
           std::to_string(idNumber(event.occurrenceID)) + " " + toString(event.source).toStdString();
}

using Lines = std::vector<std::string>;

// A scheduler on a calendar in a named zone with numbered ids. Every record is checked to carry
// the moment of its call and an event id never used before.
class SchedulerHarness {
public:
    explicit SchedulerHarness(ReminderSettings settings = {}, WorkSchedule schedule = {},
                              const char* zone = "Europe/Berlin")
        : calendar(calendarIn(zone)),
          scheduler(std::move(settings), std::move(schedule), calendar, [this] { return numberedID(++idsIssued); }) {}

    std::vector<SchedulerEffect> raw(const SchedulerEvent& event, Date now) {
        auto effects = scheduler.handle(event, now);
        for (const auto& effect : effects) {
            if (const auto* record = effect.asRecord()) {
                EXPECT_EQ(record->event.timestampUTC, now) << describe(effect);
                EXPECT_TRUE(eventIDs.insert(record->event.eventID).second) << "event id reused: " << describe(effect);
            }
        }
        return effects;
    }

    Lines handle(const SchedulerEvent& event, Date now) {
        Lines lines;
        for (const auto& effect : raw(event, now)) lines.push_back(describe(effect));
        return lines;
    }

    Date at(int year, int month, int day, int hour, int minute = 0, int second = 0) const {
        return localTime(calendar, year, month, day, hour, minute, second);
    }

    Calendar calendar;
    uint idsIssued = 0;
    ReminderScheduler scheduler;
    std::set<QUuid> eventIDs;
};

}  // namespace testing
}  // namespace whiskerly
