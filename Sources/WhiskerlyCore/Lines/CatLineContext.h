#pragma once

#include "Lines/LineTone.h"
#include "Lines/LineVoice.h"
#include "Lines/TimeOfDay.h"
#include "Lines/WrapUpCounts.h"
#include "Platform/Date.h"

#include <QString>
#include <optional>

namespace whiskerly {

// Everything a line request carries. `catName` is trimmed when the context is made;
// `firstName` is kept as given and trimmed where it is used.
struct CatLineContext {
    QString catName;
    TimeOfDay timeOfDay = TimeOfDay::morning;
    int countToday = 0;                    // reminder lines: that kind's breaks done today
    bool lastWasSnoozedOrSkipped = false;  // reminder lines
    int recentPets = 0;                    // pet lines: pets in the last three minutes, this one included
    std::optional<WrapUpCounts> wrapUp;    // wrap-up lines only
    std::optional<Date> day;               // start of the current day
    LineTone tone = LineTone::calm;
    QString firstName;

    static CatLineContext make(const QString& catName, TimeOfDay timeOfDay, int countToday,
                               bool lastWasSnoozedOrSkipped, int recentPets, std::optional<WrapUpCounts> wrapUp,
                               std::optional<Date> day, LineTone tone, const QString& firstName);

    // The tone with the first name trimmed; never always naming.
    LineVoice voice() const { return LineVoice(tone, firstName); }

    bool operator==(const CatLineContext&) const = default;
};

}  // namespace whiskerly
