#include "Reminders/DayStreak.h"

namespace whiskerly {

namespace {

const QString currentKey = QStringLiteral("current");
const QString bestKey = QStringLiteral("best");
const QString lastDayKey = QStringLiteral("lastDay");
const QString celebratedKey = QStringLiteral("celebrated");

}  // namespace

QJsonObject DayStreak::toJson() const {
    QJsonObject object{{currentKey, current}, {bestKey, best}, {celebratedKey, celebrated}};
    if (lastDay) object.insert(lastDayKey, Json::encode(*lastDay));
    return object;
}

std::expected<DayStreak, JsonError> DayStreak::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::unexpected(JsonError::wrongType);
    const QJsonObject object = value.toObject();
    DayStreak streak;
    streak.current = Json::lenient<qint64>(object, currentKey, 0);
    streak.best = Json::lenient<qint64>(object, bestKey, 0);
    streak.lastDay = Json::optional<Date>(object, lastDayKey);
    streak.celebrated = Json::lenient<qint64>(object, celebratedKey, 0);
    return streak;
}

}  // namespace whiskerly
