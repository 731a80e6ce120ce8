/*
 * Converts the level record to and from JSON through one shared set of keys, so writer and reader
 * stay in step. An unset day is left out of the object.
 */
#include "Focus/CatLevelRecord.h"

#include "Platform/Json.h"

#include <algorithm>

namespace whiskerly {

namespace {
const QString kPoints = QStringLiteral("points");
const QString kDay = QStringLiteral("day");
const QString kSessionsToday = QStringLiteral("sessionsToday");
const QString kBreaksToday = QStringLiteral("breaksToday");
const QString kStarted = QStringLiteral("started");
}  // namespace

QJsonObject CatLevelRecord::toJson() const {
    QJsonObject object;
    object.insert(kPoints, points);
    if (day) object.insert(kDay, Json::encode(*day));
    object.insert(kSessionsToday, sessionsToday);
    object.insert(kBreaksToday, breaksToday);
    object.insert(kStarted, started);
    return object;
}

CatLevelRecord CatLevelRecord::fromJson(const QJsonObject& object) {
    // A default-built record supplies the fallbacks, which keeps them equal to the header's member
    // initialisers.
    const CatLevelRecord defaults;
    CatLevelRecord record;
    // A negative total would still count as level 1 but give negative progress inside it, so -5 is
    // read as 0.
    record.points = std::max(0, Json::lenient<int>(object, kPoints, defaults.points));
    record.day = Json::optional<Date>(object, kDay);
    record.sessionsToday = Json::lenient<int>(object, kSessionsToday, defaults.sessionsToday);
    record.breaksToday = Json::lenient<int>(object, kBreaksToday, defaults.breaksToday);
    record.started = Json::lenient<bool>(object, kStarted, defaults.started);
    return record;
}

}  // namespace whiskerly
