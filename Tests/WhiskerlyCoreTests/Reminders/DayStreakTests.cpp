#include "Reminders/DayStreak.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

QJsonObject parse(const char* text) { return Json::parseObject(QByteArray(text)).value_or(QJsonObject()); }

TEST(DayStreak, DecodingFallsBackKeyByKeyAndClampsNothing) {
    struct Case {
        const char* rule;
        const char* json;
        DayStreak expected;
    };
    const Case cases[] = {
        {"empty object", "{}", DayStreak()},
        {"every key", R"({"current": 3, "best": 9, "lastDay": 800000000.5, "celebrated": 3})",
         DayStreak{3, 9, Date(800000000.5), 3}},
        {"wrong types fall back", R"({"current": "3", "best": true, "lastDay": "monday", "celebrated": 1.5})", DayStreak()},
        {"a null day is absent", R"({"current": 2, "lastDay": null})", DayStreak{2, 0, std::nullopt, 0}},
        {"negative and inconsistent values stay", R"({"current": -4, "best": 1, "celebrated": 100})",
         DayStreak{-4, 1, std::nullopt, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(DayStreak::fromJson(parse(c.json)).value(), c.expected);
    }
    EXPECT_FALSE(DayStreak::fromJson(QJsonValue(5)).has_value());
}

TEST(DayStreak, AnAbsentDayIsLeftOutAndAPresentOneRoundTrips) {
    EXPECT_FALSE((DayStreak{1, 1, std::nullopt, 0}).toJson().contains(QStringLiteral("lastDay")));
    const DayStreak full{4, 12, Date(799000000.0), 3};
    const auto reparsed = Json::parseObject(Json::compact(full.toJson()));
    ASSERT_TRUE(reparsed.has_value());
    EXPECT_EQ(DayStreak::fromJson(*reparsed).value(), full);
}

TEST(DayStreak, CountsTodayMeansTheSameCalendarDay) {
    const Calendar cal = calendarIn("America/New_York");
    const DayStreak streak{1, 1, cal.startOfDay(localTime(cal, 2026, 6, 3)), 0};
    EXPECT_TRUE(streak.countsToday(localTime(cal, 2026, 6, 3, 23, 59), cal));
    EXPECT_FALSE(streak.countsToday(localTime(cal, 2026, 6, 4, 0, 0), cal));
    EXPECT_FALSE(DayStreak().countsToday(localTime(cal, 2026, 6, 3), cal));
}

}  // namespace
