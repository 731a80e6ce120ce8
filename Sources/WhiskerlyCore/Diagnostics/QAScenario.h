#pragma once

#include "Focus/FocusSession.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Reminders/ReminderEvent.h"
#include "Settings/AppPreferences.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace whiskerly {

// A named fixture for QA: a complete settings record with a reminder and a focus history, built
// for a given moment, that a QA tool can install to put the application into a known state.
// Reads and writes nothing; only the generated ids are random. Nothing in the application builds one.
struct QAScenario {
    // In this order.
    static constexpr std::array<const char*, 6> names{"fresh",         "typical-day",  "long-name",
                                                      "streak-record", "empty-history", "off-hours"};
    // 30 characters, the most a name may hold: four words, spaces and an apostrophe.
    static constexpr char longCatName[] = "Captain Whisker's Cozy Noodles";

    QString name;
    AppPreferences preferences;
    std::vector<ReminderEvent> reminderEvents;
    std::vector<FocusSession> focusSessions;

    // Nothing unless `name` is one of `names` exactly. No generated record ends after `now`.
    static std::optional<QAScenario> named(const QString& name, Date now, const Calendar& calendar);

    bool operator==(const QAScenario&) const = default;
};

}  // namespace whiskerly
