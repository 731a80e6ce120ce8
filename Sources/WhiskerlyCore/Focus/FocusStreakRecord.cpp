/*
 * Converts the streak record to and from JSON with one set of keys for both directions. Reading
 * reports no error: a number or flag that is missing or of the wrong type falls back to its
 * default, and the two dates may be absent.
 */
#include "Focus/FocusStreakRecord.h"

#include "Platform/Json.h"

namespace whiskerly {

namespace {
const QString kCurrent = QStringLiteral("current");
const QString kBest = QStringLiteral("best");
const QString kLastDay = QStringLiteral("lastDay");
const QString kCelebrated = QStringLiteral("celebrated");
const QString kBestBeforeRun = QStringLiteral("bestBeforeRun");
const QString kRecordCheered = QStringLiteral("recordCheered");
const QString kBestDayCount = QStringLiteral("bestDayCount");
const QString kDayRecordCheeredOn = QStringLiteral("dayRecordCheeredOn");
}  // namespace

QJsonObject FocusStreakRecord::toJson() const {
    QJsonObject object;
    object.insert(kCurrent, current);
    object.insert(kBest, best);
    // An unset date is left out of the object, so a missing key stands for no last day.
    if (lastDay) object.insert(kLastDay, Json::encode(*lastDay));
    object.insert(kCelebrated, celebrated);
    object.insert(kBestBeforeRun, bestBeforeRun);
    object.insert(kRecordCheered, recordCheered);
    object.insert(kBestDayCount, bestDayCount);
    if (dayRecordCheeredOn) object.insert(kDayRecordCheeredOn, Json::encode(*dayRecordCheeredOn));
    return object;
}

FocusStreakRecord FocusStreakRecord::fromJson(const QJsonObject& object) {
    // The fallbacks are the struct's own initial values, so a changed default there also applies
    // to records that lack the key.
    const FocusStreakRecord defaults;
    FocusStreakRecord record;
    record.current = Json::lenient<int>(object, kCurrent, defaults.current);
    record.best = Json::lenient<int>(object, kBest, defaults.best);
    // An absent last day has an effect later: FocusStreak::restored() then takes the run from
    // recent history if it can.
    record.lastDay = Json::optional<Date>(object, kLastDay);
    record.celebrated = Json::lenient<int>(object, kCelebrated, defaults.celebrated);
    record.bestBeforeRun = Json::lenient<int>(object, kBestBeforeRun, defaults.bestBeforeRun);
    record.recordCheered = Json::lenient<bool>(object, kRecordCheered, defaults.recordCheered);
    record.bestDayCount = Json::lenient<int>(object, kBestDayCount, defaults.bestDayCount);
    record.dayRecordCheeredOn = Json::optional<Date>(object, kDayRecordCheeredOn);
    return record;
}

}  // namespace whiskerly
