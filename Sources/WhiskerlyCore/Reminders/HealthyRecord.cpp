/*
 * Turns the streak records into JSON and back, with one nested object per kind that holds its own
 * streak object. When reading, a nested record that fails is replaced by an empty one, so a
 * damaged part doesn't cost the others. Writing and reading loop over the same list of kinds
 * through operator[].
 */
#include "Reminders/HealthyRecord.h"

namespace whiskerly {

namespace {

const QString streakKey = QStringLiteral("streak");
const QString bestDayKey = QStringLiteral("bestDay");
const QString cheeredKey = QStringLiteral("bestDayCheeredOn");
const QString allKey = QStringLiteral("all");
const QString startedKey = QStringLiteral("started");

}  // namespace

QJsonObject HealthyKindRecord::toJson() const {
    QJsonObject object{{streakKey, streak.toJson()}, {bestDayKey, bestDay}};
    if (bestDayCheeredOn) object.insert(cheeredKey, Json::encode(*bestDayCheeredOn));
    return object;
}

std::expected<HealthyKindRecord, JsonError> HealthyKindRecord::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::unexpected(JsonError::wrongType);
    const QJsonObject object = value.toObject();
    HealthyKindRecord record;
    record.streak = DayStreak::fromJson(object.value(streakKey)).value_or(DayStreak());
    record.bestDay = Json::lenient<qint64>(object, bestDayKey, 0);
    record.bestDayCheeredOn = Json::optional<Date>(object, cheeredKey);
    return record;
}

const HealthyKindRecord& HealthyRecord::operator[](ReminderKind kind) const {
    switch (kind) {
    case ReminderKind::stand: return stand;
    case ReminderKind::stretch: return stretch;
    case ReminderKind::water: return water;
    }
    // Reached only by a value outside the three cases; a reference has to be returned, so it gets
    // the stand record.
    return stand;
}

HealthyKindRecord& HealthyRecord::operator[](ReminderKind kind) {
    // Casting const away is allowed because this overload runs on a non-const record, so the
    // member behind the reference isn't const either.
    return const_cast<HealthyKindRecord&>(std::as_const(*this)[kind]);
}

QJsonObject HealthyRecord::toJson() const {
    QJsonObject object{{allKey, all.toJson()}, {startedKey, started}};
    // The kinds share this object with "all" and "started", so a kind whose toString() gave one of
    // those would overwrite it.
    for (auto kind : ReminderKinds::allCases) object.insert(toString(kind), (*this)[kind].toJson());
    return object;
}

std::expected<HealthyRecord, JsonError> HealthyRecord::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::unexpected(JsonError::wrongType);
    const QJsonObject object = value.toObject();
    HealthyRecord record;
    for (auto kind : ReminderKinds::allCases)
        record[kind] = HealthyKindRecord::fromJson(object.value(toString(kind))).value_or(HealthyKindRecord());
    record.all = DayStreak::fromJson(object.value(allKey)).value_or(DayStreak());
    record.started = Json::lenient<bool>(object, startedKey, false);
    return record;
}

}  // namespace whiskerly
