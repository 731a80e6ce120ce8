/*
 * Checks that focus settings end up inside their allowed ranges whichever way they arrive: through
 * the constructor, through validated() after fields were set directly, or through JSON. The focus
 * and long break lengths are also rounded to multiples of five, while the other numbers are just
 * clamped. Reading JSON is lenient for single keys but fails when the value is not an object at
 * all. Each route is compared with settings built by the constructor or with the expected fields.
 */
#include "Focus/FocusSettings.h"

#include "TestSupport.h"

#include <QJsonDocument>
#include <climits>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

using whiskerly::testing::jsonObject;

// Varies the two rounded lengths and keeps the rest at the defaults. The parameters are 64 bits
// wide so the cases can pass numbers far outside int.
FocusSettings withLengths(qint64 focus, qint64 longBreak) {
    return FocusSettings(true, focus, 5, longBreak, 4, 4, false, true, 2);
}

TEST(FocusSettings, DefaultsAreTheDocumentedOnes) {
    const FocusSettings defaults;
    EXPECT_TRUE(defaults.enabled);
    EXPECT_EQ(defaults.focusMinutes, 25);
    EXPECT_EQ(defaults.breakMinutes, 5);
    EXPECT_EQ(defaults.longBreakMinutes, 15);
    EXPECT_EQ(defaults.longBreakEvery, 4);
    EXPECT_EQ(defaults.dailyGoal, 4);
    EXPECT_FALSE(defaults.doNotDisturb);
    EXPECT_TRUE(defaults.keepsCurrentFocus);
    EXPECT_EQ(defaults.streakGoal, 2);
    EXPECT_EQ(FocusSettings(true, 25, 5, 15, 4, 4, false, true, 2), defaults);
    // An empty object is valid input: each absent key takes its default.
    EXPECT_EQ(FocusSettings::fromJson(QJsonObject()), defaults);
}

TEST(FocusSettings, LengthsAreRoundedToFiveBeforeTheyAreClamped) {
    struct Case {
        const char* rule;
        qint64 focusIn, focusOut, longIn, longOut;
    };
    // Rounding goes to the nearest multiple of five: 7 gives 5, 8 gives 10. The bounds 5, 60 and
    // 90 are multiples themselves, so a clamped length still is one. For example 93 as a long
    // break rounds to 95 and is then cut to 60, and -12 rounds to -10 and is raised to 5.
    const Case cases[] = {
        {"7 rounds down, 62 clamps", 7, 5, 62, 60},
        {"8 rounds up, 2 rounds to 0 and clamps up", 8, 10, 2, 5},
        {"12 rounds down, 13 rounds up", 12, 10, 13, 15},
        {"3 rounds to 5 before the clamp", 3, 5, 3, 5},
        {"88 rounds up to 90", 88, 90, 58, 60},
        {"92 and 93 clamp to the top", 92, 90, 93, 60},
        {"negative numbers clamp to the bottom", -12, 5, -1, 5},
        {"numbers beyond any range clamp", 9'000'000'000'000'000'000LL, 90, -9'000'000'000'000'000'000LL, 5},
        {"in-range multiples stay", 45, 45, 30, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto settings = withLengths(c.focusIn, c.longIn);
        EXPECT_EQ(settings.focusMinutes, c.focusOut);
        EXPECT_EQ(settings.longBreakMinutes, c.longOut);
        auto raw = FocusSettings();
        // Writing the fields directly skips the constructor, so validated() has to do the same
        // work alone. The input is first cut to what an int can hold: 9'000'000'000'000'000'000
        // becomes INT_MAX and must still come out as 90, so the rounding must cope with values at
        // the very edge of int.
        raw.focusMinutes = int(std::clamp<qint64>(c.focusIn, INT_MIN, INT_MAX));
        raw.longBreakMinutes = int(std::clamp<qint64>(c.longIn, INT_MIN, INT_MAX));
        EXPECT_EQ(raw.validated(), settings);
    }
}

TEST(FocusSettings, OtherNumbersAreClampedWithoutRounding) {
    // The numbers that are not lengths of 25 and 15 lie below their ranges here, and the three
    // switches are the opposite of the defaults, so a mixed-up argument shows.
    const FocusSettings low(false, 25, 0, 15, 1, 0, true, false, -3);
    EXPECT_EQ(low.breakMinutes, 1);
    EXPECT_EQ(low.longBreakEvery, 2);
    EXPECT_EQ(low.dailyGoal, 1);
    EXPECT_EQ(low.streakGoal, 1);
    EXPECT_FALSE(low.enabled);
    EXPECT_TRUE(low.doNotDisturb);
    EXPECT_FALSE(low.keepsCurrentFocus);
    // One step or more above each range: 31 becomes 30, 9 becomes 8, and 40 and 13 both become 12.
    const FocusSettings high(true, 25, 31, 15, 9, 40, false, true, 13);
    EXPECT_EQ(high.breakMinutes, 30);
    EXPECT_EQ(high.longBreakEvery, 8);
    EXPECT_EQ(high.dailyGoal, 12);
    EXPECT_EQ(high.streakGoal, 12);
    // A 7-minute break is no multiple of 5 and stays as it is.
    EXPECT_EQ(FocusSettings(true, 25, 7, 15, 4, 4, false, true, 2).breakMinutes, 7);
}

TEST(FocusSettings, DecodingIsLenientPerKeyAndNormalised) {
    // Values of the right type go through the same rounding and clamping as in the constructor: 12
    // becomes 10, and 63 rounds to 65 before it is cut to 60.
    const auto clamped = FocusSettings::fromJson(jsonObject(
        R"({"focusMinutes": 12, "breakMinutes": 0, "longBreakMinutes": 63, "longBreakEvery": 1,
            "dailyGoal": 40, "streakGoal": -3})"));
    EXPECT_EQ(clamped.focusMinutes, 10);
    EXPECT_EQ(clamped.breakMinutes, 1);
    EXPECT_EQ(clamped.longBreakMinutes, 60);
    EXPECT_EQ(clamped.longBreakEvery, 2);
    EXPECT_EQ(clamped.dailyGoal, 12);
    EXPECT_EQ(clamped.streakGoal, 1);
    // The switches are absent from the text above and so keep their defaults.
    EXPECT_TRUE(clamped.enabled);
    EXPECT_FALSE(clamped.doNotDisturb);
    EXPECT_TRUE(clamped.keepsCurrentFocus);

    // Wrong types and nulls fall back to that field's default alone.
    const auto mixed = FocusSettings::fromJson(jsonObject(
        R"({"focusMinutes": "25", "enabled": "yes", "breakMinutes": 9, "longBreakMinutes": null,
            "dailyGoal": 2.5, "doNotDisturb": true, "keepsCurrentFocus": 0, "streakGoal": 6, "extra": 1})"));
    EXPECT_EQ(mixed.focusMinutes, 25);
    EXPECT_TRUE(mixed.enabled);
    EXPECT_EQ(mixed.breakMinutes, 9);
    EXPECT_EQ(mixed.longBreakMinutes, 15);
    // 2.5 is not rounded to a goal of 2 or 3; a fraction counts as the wrong type and gives the
    // default 4.
    EXPECT_EQ(mixed.dailyGoal, 4);
    EXPECT_TRUE(mixed.doNotDisturb);
    // The number 0 is not read as false, so the default true stays.
    EXPECT_TRUE(mixed.keepsCurrentFocus);
    EXPECT_EQ(mixed.streakGoal, 6);

    // A number too large for any integer is the wrong type; one that fits is clamped.
    EXPECT_EQ(FocusSettings::fromJson(jsonObject(R"({"focusMinutes": 1e300})")).focusMinutes, 25);
    // Ten thousand million does not fit 32 bits but fits 64, so the number has to be read wide
    // before it is clamped to 90.
    EXPECT_EQ(FocusSettings::fromJson(jsonObject(R"({"focusMinutes": 10000000000})")).focusMinutes, 90);
}

// decode() takes any JSON value and reports an error unless it is an object; within an object it
// is as lenient as fromJson(). A default QJsonValue is null and fails too.
TEST(FocusSettings, DecodingAValueThatIsNotAnObjectFails) {
    EXPECT_EQ(FocusSettings::decode(QJsonValue(25)).error(), JsonError::wrongType);
    EXPECT_EQ(FocusSettings::decode(QJsonValue(QJsonArray())).error(), JsonError::wrongType);
    EXPECT_EQ(FocusSettings::decode(QJsonValue()).error(), JsonError::wrongType);
    EXPECT_EQ(FocusSettings::decode(QJsonValue(jsonObject(R"({"focusMinutes": 50})"))).value().focusMinutes, 50);
}

TEST(FocusSettings, EncodingWritesAllNineKeysAndRoundTrips) {
    // Each value differs from its default, so a key that was not written or not read back could
    // not pass unnoticed. The lengths 40 and 25 are multiples of five and all numbers are in
    // range, so the constructor leaves them as given.
    const FocusSettings settings(false, 40, 12, 25, 6, 9, true, false, 5);
    const QJsonObject json = settings.toJson();
    EXPECT_EQ(json.size(), 9);
    EXPECT_EQ(json.value("enabled"), QJsonValue(false));
    EXPECT_EQ(json.value("focusMinutes"), QJsonValue(40));
    EXPECT_EQ(json.value("breakMinutes"), QJsonValue(12));
    EXPECT_EQ(json.value("longBreakMinutes"), QJsonValue(25));
    EXPECT_EQ(json.value("longBreakEvery"), QJsonValue(6));
    EXPECT_EQ(json.value("dailyGoal"), QJsonValue(9));
    EXPECT_EQ(json.value("doNotDisturb"), QJsonValue(true));
    EXPECT_EQ(json.value("keepsCurrentFocus"), QJsonValue(false));
    EXPECT_EQ(json.value("streakGoal"), QJsonValue(5));

    // Through the text form too, as the settings file holds it.
    for (const auto& value : {settings, FocusSettings(), FocusSettings(true, 90, 30, 60, 8, 12, true, true, 12),
                              FocusSettings(true, 5, 1, 5, 2, 1, false, false, 1)}) {
        const auto reparsed = Json::parseObject(Json::compact(value.toJson()));
        ASSERT_TRUE(reparsed.has_value());
        EXPECT_EQ(FocusSettings::fromJson(*reparsed), value);
    }
}

// Ties the published ranges to what the constructor does, so a control that offers a range cannot
// offer a value the settings would change at the bound. Changing a clamp without its range, or the
// other way round, fails here.
TEST(FocusSettings, PublishedRangesMatchTheClamps) {
    EXPECT_EQ(FocusSettings::focusRange, (FocusSettingRange{5, 90}));
    EXPECT_EQ(FocusSettings::breakRange, (FocusSettingRange{1, 30}));
    EXPECT_EQ(FocusSettings::longBreakRange, (FocusSettingRange{5, 60}));
    EXPECT_EQ(FocusSettings::longBreakEveryRange, (FocusSettingRange{2, 8}));
    EXPECT_EQ(FocusSettings::dailyGoalRange, (FocusSettingRange{1, 12}));
    EXPECT_EQ(FocusSettings::streakGoalRange, (FocusSettingRange{1, 12}));
    const FocusSettings low(true, -100, -100, -100, -100, -100, false, false, -100);
    const FocusSettings high(true, 1000, 1000, 1000, 1000, 1000, false, false, 1000);
    EXPECT_EQ(low.focusMinutes, FocusSettings::focusRange.lowerBound);
    EXPECT_EQ(high.focusMinutes, FocusSettings::focusRange.upperBound);
    EXPECT_EQ(low.breakMinutes, FocusSettings::breakRange.lowerBound);
    EXPECT_EQ(high.breakMinutes, FocusSettings::breakRange.upperBound);
    EXPECT_EQ(low.longBreakMinutes, FocusSettings::longBreakRange.lowerBound);
    EXPECT_EQ(high.longBreakMinutes, FocusSettings::longBreakRange.upperBound);
    EXPECT_EQ(low.longBreakEvery, FocusSettings::longBreakEveryRange.lowerBound);
    EXPECT_EQ(high.longBreakEvery, FocusSettings::longBreakEveryRange.upperBound);
    EXPECT_EQ(low.dailyGoal, FocusSettings::dailyGoalRange.lowerBound);
    EXPECT_EQ(high.dailyGoal, FocusSettings::dailyGoalRange.upperBound);
    EXPECT_EQ(low.streakGoal, FocusSettings::streakGoalRange.lowerBound);
    EXPECT_EQ(high.streakGoal, FocusSettings::streakGoalRange.upperBound);
}

}  // namespace
