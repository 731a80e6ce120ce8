#pragma once

#include "Platform/Date.h"

#include <QJsonObject>
#include <optional>

namespace whiskerly {

// The cat's level points as stored inside the settings record under "catLevel", with the two
// daily counters that cap what one calendar day can earn.
struct CatLevelRecord {
    int points = 0;           // all points ever earned
    std::optional<Date> day;  // start of the day the two counters belong to
    int sessionsToday = 0;    // focus-session earnings counted on `day`
    int breaksToday = 0;      // healthy-break earnings counted on `day`
    bool started = false;     // built from history once; false means it must still be built

    // Five keys in field order; `day` only when present.
    QJsonObject toJson() const;
    // Lenient key by key; negative points are raised to 0, the counters are taken as stored.
    static CatLevelRecord fromJson(const QJsonObject& object);

    bool operator==(const CatLevelRecord&) const = default;
};

}  // namespace whiskerly
