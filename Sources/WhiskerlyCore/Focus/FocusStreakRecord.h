#pragma once

#include "Platform/Date.h"

#include <QJsonObject>
#include <optional>

namespace whiskerly {

// The focus streak as stored inside the settings record under "focusStreak". Besides the run it
// keeps what was already cheered, so that a milestone, a new longest run or a new daily record
// is cheered exactly once.
struct FocusStreakRecord {
    int current = 0;                          // days in the run that ends on lastDay
    int best = 0;                             // the longest run ever reached
    std::optional<Date> lastDay;              // start of the last day that counted
    int celebrated = 0;                       // largest milestone cheered in this run
    int bestBeforeRun = 0;                    // best when this run started: the length to beat
    bool recordCheered = false;               // this run already got its record cheer
    int bestDayCount = 0;                     // most completed sessions counted in one day
    std::optional<Date> dayRecordCheeredOn;   // start of the day of the last daily-record cheer

    // Eight keys in field order; the two dates only when present.
    QJsonObject toJson() const;
    // Lenient key by key: missing, null or of the wrong type gives that field's default.
    static FocusStreakRecord fromJson(const QJsonObject& object);

    bool operator==(const FocusStreakRecord&) const = default;
};

}  // namespace whiskerly
