/*
 * Checks how a healthy record is read from and written to JSON, and that indexing by reminder kind
 * reaches the matching field. Reading forgives damage field by field: a value of the wrong type
 * falls back to its default while its neighbours survive, and only a value that is not an object
 * is refused outright.
 */
#include "Reminders/HealthyRecord.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Text that does not parse also becomes an empty object, so a typo in a literal shows up as a
// default record and not as a parse error.
QJsonObject parseRecord(const char* text) { return Json::parseObject(QByteArray(text)).value_or(QJsonObject()); }

TEST(HealthyRecord, DecodingIsLenientPerRecord) {
    EXPECT_EQ(HealthyRecord::fromJson(QJsonObject()).value(), HealthyRecord());

    const auto standIsANumber = HealthyRecord::fromJson(parseRecord(R"({"stand": 5, "water": {"bestDay": 6}})")).value();
    EXPECT_EQ(standIsANumber.stand, HealthyKindRecord());
    EXPECT_EQ(standIsANumber.water.bestDay, 6);

    const auto onlyStarted = HealthyRecord::fromJson(parseRecord(R"({"started": true})")).value();
    HealthyRecord expected;
    expected.started = true;
    EXPECT_EQ(onlyStarted, expected);

    // The array and the string give the defaults of their fields, yet 12.5 beside them is still
    // kept as the date.
    const auto kind = HealthyKindRecord::fromJson(parseRecord(R"({"streak": [], "bestDay": "x", "bestDayCheeredOn": 12.5})"));
    EXPECT_EQ(kind.value(), (HealthyKindRecord{DayStreak(), 0, Date(12.5)}));

    EXPECT_FALSE(HealthyRecord::fromJson(QJsonValue(QStringLiteral("{}"))).has_value());
}

TEST(HealthyRecord, KindAccessReachesTheNamedField) {
    HealthyRecord record;
    record[ReminderKind::stretch].bestDay = 3;
    record[ReminderKind::water].streak.current = 2;
    EXPECT_EQ(record.stretch.bestDay, 3);
    EXPECT_EQ(record.water.streak.current, 2);
    EXPECT_EQ(record.stand, HealthyKindRecord());
}

TEST(HealthyRecord, RoundTripsWithAbsentDatesLeftOut) {
    HealthyRecord record;
    record.stand = {DayStreak{2, 5, Date(1000.0), 0}, 4, Date(900.0)};
    record.stretch = {DayStreak{7, 7, Date(2000.0), 7}, 9, std::nullopt};
    record.water.bestDay = 1;
    record.all = DayStreak{1, 3, Date(3000.0), 0};
    record.started = true;
    const QJsonObject json = record.toJson();
    EXPECT_FALSE(json.value(QStringLiteral("stretch")).toObject().contains(QStringLiteral("bestDayCheeredOn")));
    EXPECT_FALSE(json.value(QStringLiteral("water")).toObject().value(QStringLiteral("streak")).toObject().contains(
        QStringLiteral("lastDay")));
    const auto reparsed = Json::parseObject(Json::compact(json));
    ASSERT_TRUE(reparsed.has_value());
    EXPECT_EQ(HealthyRecord::fromJson(*reparsed).value(), record);
}

}  // namespace
