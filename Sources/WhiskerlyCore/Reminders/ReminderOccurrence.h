#pragma once

#include "Reminders/ReminderKind.h"

#include <QUuid>

namespace whiskerly {

// One showing of a reminder. A snoozed reminder comes back with the same id; every other end of
// a showing gives the kind's next showing a new id.
struct ReminderOccurrence {
    QUuid id;
    ReminderKind kind = ReminderKind::stand;

    bool operator==(const ReminderOccurrence&) const = default;
};

}  // namespace whiskerly
