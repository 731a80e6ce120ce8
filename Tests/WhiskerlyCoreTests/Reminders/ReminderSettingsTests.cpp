/*
 * Pins down the limits, defaults and JSON form of the reminder settings. Values passed through the
 * constructor, set() or clamped() are limited at once, while a field assigned directly keeps its
 * raw value until validated() returns a corrected copy. Decoding has two levels: one kind on its
 * own is strict about its flag and interval and does not clamp, whereas the whole settings object
 * replaces each unusable key with its default and clamps the rest. Most checks compare whole
 * structs, so a change to a neighbouring field fails them too.
 */
#include "Reminders/ReminderSettings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

using whiskerly::testing::jsonObject;

// Intervals are held to 10 to 240 minutes and rounded to the nearest multiple of 5, so 62 becomes
// 60, 63 becomes 65 and 243 becomes 240. Goals are held to 1 to 12 with no step. The enabled flag
// passes through unchanged.
TEST(ReminderSettings, ClampingLimitsThenRoundsToTheStep) {
    struct Case {
        qint64 interval, goal;
        qint64 expectedInterval, expectedGoal;
    };
    const Case cases[] = {
        {7, 4, 10, 4},      {12, 4, 10, 4},    {13, 4, 15, 4},  {62, 4, 60, 4},   {63, 4, 65, 4},
        {237, 4, 235, 4},   {238, 4, 240, 4},  {241, 4, 240, 4}, {243, 4, 240, 4}, {0, 4, 10, 4},
        {-30, 4, 10, 4},    {45, 0, 45, 1},    {45, 13, 45, 12}, {45, -2, 45, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "interval " << c.interval << " goal " << c.goal);
        const auto result = ReminderSettings::clamped({false, c.interval, c.goal});
        EXPECT_EQ(result, (ReminderTypeSettings{false, c.expectedInterval, c.expectedGoal}));
    }
    // Each offered interval must survive clamping unchanged, otherwise a user's choice would turn
    // into another value once stored.
    for (qint64 value : ReminderSettings::allowedIntervals())
        EXPECT_EQ(ReminderSettings::clamped({true, value, 4}).intervalMinutes, value);
    // 10 to 240 in steps of 5 gives (240 - 10) / 5 + 1 = 47 choices.
    EXPECT_EQ(ReminderSettings::allowedIntervals().size(), 47u);
}

TEST(ReminderSettings, SnoozeIsLimitedButNotStepped) {
    struct Case {
        qint64 snooze, expected;
    };
    // The snooze range is 5 to 60 with both ends included. 17 stays 17, where the interval rule
    // would have made it 15.
    for (const auto& c : {Case{3, 5}, Case{17, 17}, Case{61, 60}, Case{5, 5}, Case{60, 60}}) {
        const ReminderSettings s({}, {}, {}, c.snooze, BubbleDuration::seconds30, false, true);
        EXPECT_EQ(s.snoozeMinutes, c.expected) << c.snooze;
    }
}

TEST(ReminderSettings, SubscriptWritesClampButFieldWritesWaitForValidation) {
    ReminderSettings s;
    // set() clamps as it writes: 999 minutes drop to 240 and a goal of 0 rises to 1.
    s.set(ReminderKind::stand, {true, 999, 0});
    EXPECT_EQ(s[ReminderKind::stand], (ReminderTypeSettings{true, 240, 1}));

    ReminderSettings raw;
    // Direct assignment bypasses clamping, and the subscript below reads the stored value back
    // without correcting it.
    raw.stretch = {true, 999, 0};
    raw.snoozeMinutes = 1;
    EXPECT_EQ(raw[ReminderKind::stretch], (ReminderTypeSettings{true, 999, 0}));
    const auto valid = raw.validated();
    EXPECT_EQ(valid.stretch, (ReminderTypeSettings{true, 240, 1}));
    EXPECT_EQ(valid.snoozeMinutes, 5);
    // Validation must be idempotent: a second pass over values already in range changes nothing.
    EXPECT_EQ(valid.validated(), valid);
}

// Starts from the default goals, 3 kinds of 4 each, which make 12. A disabled kind keeps its own
// goal but adds nothing to the sum, so with only water left the total is its 6.
TEST(ReminderSettings, TotalDailyGoalCountsEnabledKindsOnly) {
    ReminderSettings s;
    EXPECT_EQ(s.totalDailyGoal(), 12);
    s.stand.enabled = false;
    s.stretch.enabled = false;
    s.water.dailyGoal = 6;
    EXPECT_EQ(s.totalDailyGoal(), 6);
    s.water.enabled = false;
    EXPECT_EQ(s.totalDailyGoal(), 0);
}

TEST(ReminderSettings, DefaultsMatchAFreshInstall) {
    const ReminderSettings s;
    EXPECT_EQ(s.stand, (ReminderTypeSettings{true, 60, 4}));
    EXPECT_EQ(s.stretch, (ReminderTypeSettings{true, 45, 4}));
    EXPECT_EQ(s.water, (ReminderTypeSettings{true, 30, 4}));
    EXPECT_EQ(s.snoozeMinutes, 10);
    EXPECT_EQ(s.bubbleDuration, BubbleDuration::seconds30);
    EXPECT_FALSE(s.notificationsEnabled);
    EXPECT_TRUE(s.playsSound);
    // An empty object has to decode to the same values as the default constructor, so the two
    // sources of defaults cannot drift apart.
    EXPECT_EQ(ReminderSettings::fromJson(QJsonObject()).value(), s);
}

// Both the flag and the interval must be present with the right type. The number 1 is not accepted
// as a flag, and 30.5 is refused rather than truncated. Only the goal may be left out.
TEST(ReminderSettings, KindDecodingIsStrictInItsTwoKeys) {
    struct Case {
        const char* rule;
        const char* json;
        bool decodes;
    };
    const Case cases[] = {
        {"all keys", R"({"enabled": false, "intervalMinutes": 7, "dailyGoal": 2})", true},
        {"goal may be missing", R"({"enabled": false, "intervalMinutes": 7})", true},
        {"missing interval", R"({"enabled": false})", false},
        {"missing flag", R"({"intervalMinutes": 30})", false},
        {"flag of the wrong type", R"({"enabled": 1, "intervalMinutes": 30})", false},
        {"fractional interval", R"({"enabled": true, "intervalMinutes": 30.5})", false},
        {"null interval", R"({"enabled": true, "intervalMinutes": null})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The table checks only whether decoding succeeds; the decoded numbers are checked after
        // the loop.
        EXPECT_EQ(ReminderTypeSettings::fromJson(jsonObject(c.json)).has_value(), c.decodes);
    }
    // No clamping when a kind is decoded on its own.
    EXPECT_EQ(ReminderTypeSettings::fromJson(jsonObject(R"({"enabled": true, "intervalMinutes": 7, "dailyGoal": 0})")).value(),
              (ReminderTypeSettings{true, 7, 0}));
    EXPECT_FALSE(ReminderTypeSettings::fromJson(QJsonValue(QStringLiteral("x"))).has_value());
}

TEST(ReminderSettings, SettingsDecodingFallsBackKeyByKey) {
    struct Case {
        const char* rule;
        const char* json;
        ReminderSettings expected;
    };
    // Builds an expected value from the defaults plus the one change a row names, so every
    // untouched key is also checked to have kept its default.
    const auto with = [](auto change) {
        ReminderSettings s;
        change(s);
        return s;
    };
    // Fallback works at two depths. A kind without its interval is dropped whole, so its
    // "enabled": false is lost and stand stays on. A kind that has both required keys is kept:
    // water stays disabled, 7 is clamped to 10, and only the unreadable goal returns to 4. For the
    // snooze, 90 is a usable number and is clamped to 60, but the string "5" gives the default 10,
    // not 5.
    const Case cases[] = {
        {"a kind without its interval falls back whole", R"({"stand": {"enabled": false}})", ReminderSettings()},
        {"a kind of the wrong type falls back", R"({"stretch": 4})", ReminderSettings()},
        {"a null kind falls back", R"({"water": null})", ReminderSettings()},
        {"a kind is clamped and its bad goal falls back",
         R"({"water": {"enabled": false, "intervalMinutes": 7, "dailyGoal": "six"}})",
         with([](ReminderSettings& s) { s.water = {false, 10, 4}; })},
        {"an unknown bubble duration", R"({"bubbleDuration": "forever"})", ReminderSettings()},
        {"a known bubble duration", R"({"bubbleDuration": "untilDismissed"})",
         with([](ReminderSettings& s) { s.bubbleDuration = BubbleDuration::untilDismissed; })},
        {"a large snooze is clamped", R"({"snoozeMinutes": 90})", with([](ReminderSettings& s) { s.snoozeMinutes = 60; })},
        {"a snooze of the wrong type", R"({"snoozeMinutes": "5"})", ReminderSettings()},
        {"flags of the wrong type", R"({"notificationsEnabled": "yes", "playsSound": 0})", ReminderSettings()},
        {"flags that are set", R"({"notificationsEnabled": true, "playsSound": false})",
         with([](ReminderSettings& s) {
             s.notificationsEnabled = true;
             s.playsSound = false;
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(ReminderSettings::fromJson(jsonObject(c.json)).value(), c.expected);
    }
    // Falling back needs an object to start from. An array at the top level yields no value
    // instead of the defaults.
    EXPECT_FALSE(ReminderSettings::fromJson(QJsonValue(QJsonArray())).has_value());
}

TEST(ReminderSettings, EncodingWritesEveryKeyAndRoundTrips) {
    // Each of the seven top-level values differs from its default, so a key lost in encoding or
    // decoding would show up as a mismatch instead of being hidden by the fallback. All numbers
    // already obey the limits and steps, since clamping would otherwise break the round trip.
    ReminderSettings s({false, 35, 7}, {true, 120, 1}, {true, 10, 12}, 25, BubbleDuration::seconds60, true, false);
    const QJsonObject json = s.toJson();
    EXPECT_EQ(json.keys().size(), 7);
    EXPECT_EQ(json.value(QStringLiteral("bubbleDuration")).toString(), QStringLiteral("seconds60"));
    EXPECT_EQ(json.value(QStringLiteral("stand")).toObject().keys().size(), 3);
    // Goes through compact text and back, so the comparison covers what survives real JSON parsing
    // and not just the object in memory.
    const auto reparsed = Json::parseObject(Json::compact(json));
    ASSERT_TRUE(reparsed.has_value());
    EXPECT_EQ(ReminderSettings::fromJson(*reparsed).value(), s);
}

TEST(BubbleDuration, NamesAndSeconds) {
    EXPECT_EQ(seconds(BubbleDuration::seconds30), 30.0);
    EXPECT_EQ(seconds(BubbleDuration::seconds60), 60.0);
    // A bubble that waits for the user has no length, so callers must handle the empty result and
    // not expect a number.
    EXPECT_FALSE(seconds(BubbleDuration::untilDismissed).has_value());
    // The names must convert back to the same case, because the settings JSON stores the duration
    // by name.
    for (auto d : BubbleDurations::allCases) EXPECT_EQ(bubbleDurationFromString(toString(d)), d);
    EXPECT_EQ(displayName(BubbleDuration::untilDismissed), QStringLiteral("Until dismissed"));
}

}  // namespace
