/*
 * Counts finished focus sessions and breaks, and converts the counts to and from JSON. The index
 * operators map a reminder kind to its counter, which lets building, writing and reading share one
 * path per kind.
 */
#include "Settings/LifetimeTotals.h"

#include <algorithm>

namespace whiskerly {

namespace {

// These names are the stored format. Reading treats a missing counter as 0, so renaming a key
// would lose the saved count.
const QString focusKey = QStringLiteral("focusSessions");
const QString sinceKey = QStringLiteral("since");
const QString lifetimeStartedKey = QStringLiteral("started");

}  // namespace

LifetimeTotals LifetimeTotals::built(const std::vector<FocusSession>& sessions,
                                     const std::vector<ReminderEvent>& events, Date now) {
    LifetimeTotals totals;
    std::optional<Date> earliest;
    // Called for every session and event, before the outcome matters: a skipped break can still
    // set the start date although it adds to no counter.
    const auto consider = [&](Date moment) {
        if (!earliest || moment < *earliest) earliest = moment;
    };
    for (const auto& session : sessions) {
        if (session.completed) ++totals.focusSessions;
        consider(session.start);
    }
    for (const auto& event : events) {
        if (event.action == ReminderAction::completed) ++totals[event.kind];
        consider(event.timestampUTC);
    }
    // With empty histories the count starts at now. The min also holds back entries dated in the
    // future, as after the clock was set back.
    totals.since = earliest ? std::min(*earliest, now) : now;
    totals.started = true;
    return totals;
}

qint64 LifetimeTotals::operator[](ReminderKind kind) const {
    switch (kind) {
    case ReminderKind::stand: return stand;
    case ReminderKind::stretch: return stretch;
    case ReminderKind::water: return water;
    }
    return 0;
}

// Returns a reference so that building can increment a counter and reading can assign to it in
// place.
qint64& LifetimeTotals::operator[](ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return stand;
    case ReminderKind::stretch: return stretch;
    case ReminderKind::water: return water;
    }
    return stand;
}

QJsonObject LifetimeTotals::toJson() const {
    QJsonObject object{{focusKey, focusSessions}, {lifetimeStartedKey, started}};
    // The kind's own name is the key, and reading looks it up the same way, so the two loops must
    // stay in step.
    for (auto kind : ReminderKinds::allCases) object.insert(toString(kind), (*this)[kind]);
    if (since) object.insert(sinceKey, Json::encode(*since));
    return object;
}

std::expected<LifetimeTotals, JsonError> LifetimeTotals::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::unexpected(JsonError::wrongType);
    const QJsonObject object = value.toObject();
    // A stored -3 reads as 0, and one bad counter leaves the others intact.
    const auto counter = [&](const QString& key) { return std::max<qint64>(0, Json::lenient<qint64>(object, key, 0)); };
    LifetimeTotals totals;
    totals.focusSessions = counter(focusKey);
    for (auto kind : ReminderKinds::allCases) totals[kind] = counter(toString(kind));
    totals.since = Json::optional<Date>(object, sinceKey);
    totals.started = Json::lenient<bool>(object, lifetimeStartedKey, false);
    return totals;
}

}  // namespace whiskerly
