/*
 * Checks the JSON form of the two stored records, the focus streak and the cat's level. Encoding
 * writes the plain values even when they are zero or false but leaves an unset date out. Decoding
 * never fails on an object: a missing or mistyped key takes its default and the other keys are
 * still read.
 */
#include "Focus/CatLevelRecord.h"
#include "Focus/FocusStreakRecord.h"
#include "Platform/Json.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

QJsonObject parseRecord(const char* text) {
    auto object = Json::parseObject(QByteArray(text));
    // A function that returns a value cannot use ASSERT, so a broken test text is reported here
    // and the test goes on with an empty object.
    EXPECT_TRUE(object.has_value()) << text;
    return object.value_or(QJsonObject());
}

// Passes through text, so the record is read from what a file would hold and not from the object
// in memory.
QJsonObject roundTrip(const QJsonObject& object) { return Json::parseObject(Json::compact(object)).value(); }

TEST(FocusStreakRecord, EncodesEveryKeyAndLeavesAbsentDatesOut) {
    const FocusStreakRecord fresh;
    const QJsonObject freshJson = fresh.toJson();
    // QJsonObject returns its keys sorted, so the list can be compared as a whole. The two dates
    // are missing because a fresh record has neither.
    EXPECT_EQ(freshJson.keys(), (QStringList{"best", "bestBeforeRun", "bestDayCount", "celebrated", "current",
                                             "recordCheered"}));
    EXPECT_EQ(FocusStreakRecord::fromJson(roundTrip(freshJson)), fresh);

    FocusStreakRecord full;
    full.current = 5;
    full.best = 12;
    full.lastDay = Date(757378800.0);
    full.celebrated = 3;
    full.bestBeforeRun = 12;
    full.recordCheered = true;
    full.bestDayCount = 7;
    full.dayRecordCheeredOn = Date(757292400.5);
    const QJsonObject json = full.toJson();
    EXPECT_EQ(json.size(), 8);
    EXPECT_EQ(json.value("lastDay").toDouble(), 757378800.0);
    EXPECT_EQ(json.value("dayRecordCheeredOn").toDouble(), 757292400.5);
    EXPECT_EQ(json.value("recordCheered"), QJsonValue(true));
    EXPECT_EQ(json.value("bestDayCount"), QJsonValue(7));
    EXPECT_EQ(FocusStreakRecord::fromJson(roundTrip(json)), full);
}

TEST(FocusStreakRecord, DecodesLenientlyKeyByKey) {
    const auto record = FocusStreakRecord::fromJson(parseRecord(
        R"({"current": "4", "best": 9, "lastDay": "yesterday", "celebrated": null, "bestBeforeRun": 3.5,
            "recordCheered": true, "bestDayCount": 6, "dayRecordCheeredOn": 757292400, "other": 1})"));
    // Only the four well-typed keys are set; "4" as text, 3.5, null and a day given as a word
    // leave their fields at the defaults.
    FocusStreakRecord expected;
    expected.best = 9;
    expected.recordCheered = true;
    expected.bestDayCount = 6;
    expected.dayRecordCheeredOn = Date(757292400);
    EXPECT_EQ(record, expected);
    EXPECT_EQ(FocusStreakRecord::fromJson(QJsonObject()), FocusStreakRecord());
}

TEST(CatLevelRecord, EncodesEveryKeyAndLeavesAnAbsentDayOut) {
    const CatLevelRecord fresh;
    EXPECT_EQ(fresh.toJson().keys(), (QStringList{"breaksToday", "points", "sessionsToday", "started"}));
    EXPECT_EQ(CatLevelRecord::fromJson(roundTrip(fresh.toJson())), fresh);

    // The fields are points, day, sessions today, breaks today and started. With the day set there
    // are five keys instead of four.
    const CatLevelRecord full{1234, Date(757378800.0), 12, 3, true};
    const QJsonObject json = full.toJson();
    EXPECT_EQ(json.size(), 5);
    EXPECT_EQ(json.value("points"), QJsonValue(1234));
    EXPECT_EQ(json.value("day").toDouble(), 757378800.0);
    EXPECT_EQ(json.value("started"), QJsonValue(true));
    EXPECT_EQ(CatLevelRecord::fromJson(roundTrip(json)), full);
}

// Points below zero become 0, but the day's counters are taken as they are: -2 sessions stay -2. A
// started value of 1 is a number and not a boolean, so it reads as false.
TEST(CatLevelRecord, DecodesLenientlyAndRaisesNegativePoints) {
    EXPECT_EQ(CatLevelRecord::fromJson(parseRecord(R"({"points": -40, "sessionsToday": -2, "breaksToday": 30})")),
              (CatLevelRecord{0, std::nullopt, -2, 30, false}));
    EXPECT_EQ(CatLevelRecord::fromJson(parseRecord(R"({"points": "many", "day": null, "started": 1, "sessionsToday": 4})")),
              (CatLevelRecord{0, std::nullopt, 4, 0, false}));
    EXPECT_EQ(CatLevelRecord::fromJson(parseRecord(R"({"points": 90, "day": 757378800, "started": true})")),
              (CatLevelRecord{90, Date(757378800), 0, 0, true}));
}

}  // namespace
