/*
 * Checks running totals of sessions and breaks: reading them from JSON, deriving them from
 * histories and writing them back. Table rows are compared as whole values, so a wrong start date
 * or flag fails just as a wrong counter does.
 */
#include "Settings/LifetimeTotals.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

using whiskerly::testing::jsonObject;

TEST(LifetimeTotals, DecodingRaisesNegativesAndFallsBackPerKey) {
    struct Case {
        const char* rule;
        const char* json;
        LifetimeTotals expected;
    };
    // The positional values are focusSessions, stand, stretch, water, since and started. A bad
    // entry costs only itself: text in stand gives 0 there, while 8 and 3 are kept.
    const Case cases[] = {
        {"empty object", "{}", LifetimeTotals()},
        {"a negative counter is raised to 0", R"({"stand": -4, "water": 2})", LifetimeTotals{0, 0, 0, 2, std::nullopt, false}},
        {"a text counter reads as 0 and the others stay", R"({"focusSessions": 8, "stand": "five", "stretch": 3})",
         LifetimeTotals{8, 0, 3, 0, std::nullopt, false}},
        {"since and started", R"({"since": 700000000.25, "started": true})",
         LifetimeTotals{0, 0, 0, 0, Date(700000000.25), true}},
        {"since and started of the wrong type", R"({"since": "2024", "started": 1})", LifetimeTotals()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(LifetimeTotals::fromJson(jsonObject(c.json)).value(), c.expected);
    }
    // An array is refused outright, unlike an object with bad entries.
    EXPECT_FALSE(LifetimeTotals::fromJson(QJsonValue(QJsonArray())).has_value());
}

// The end is start + 1500; only the start and the completed flag vary between rows.
FocusSession session(double start, bool completed) {
    return FocusSession{QUuid::createUuid(), Date(start), Date(start + 1500), 25, 1500, completed};
}

ReminderEvent event(ReminderKind kind, double at, ReminderAction action) {
    return ReminderEvent{QUuid::createUuid(), QUuid::createUuid(), kind, Date(at), action, ReminderEventSource::bubble};
}

TEST(LifetimeTotals, BuiltFromTheHistories) {
    const Date now(800000000.0);
    struct Case {
        const char* rule;
        std::vector<FocusSession> sessions;
        std::vector<ReminderEvent> events;
        LifetimeTotals expected;
    };
    // In the second row the skipped water break at 797000000 adds to no counter, yet it is the
    // earliest record and so sets the start date. In the third the sole record lies 500 after now,
    // so the earlier of the two, now, is taken.
    const Case cases[] = {
        {"empty histories count from now", {}, {}, LifetimeTotals{0, 0, 0, 0, now, true}},
        {"only completed sessions and breaks count, every record dates the start",
         {session(799000000, true), session(798000000, false), session(799500000, true)},
         {event(ReminderKind::stand, 799100000, ReminderAction::completed),
          event(ReminderKind::water, 797000000, ReminderAction::skipped),
          event(ReminderKind::water, 799200000, ReminderAction::completed),
          event(ReminderKind::water, 799300000, ReminderAction::completed),
          event(ReminderKind::stretch, 799400000, ReminderAction::snoozed)},
         LifetimeTotals{2, 1, 0, 2, Date(797000000), true}},
        {"a record after now still starts at now", {}, {event(ReminderKind::stand, 800000500, ReminderAction::completed)},
         LifetimeTotals{0, 1, 0, 0, now, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(LifetimeTotals::built(c.sessions, c.events, now), c.expected);
    }
}

TEST(LifetimeTotals, KindAccessAndRoundTrip) {
    LifetimeTotals totals{5, 1, 2, 3, Date(650000000.0), true};
    // The index has to return a reference, so that the stretch field itself goes from 2 to 3.
    ++totals[ReminderKind::stretch];
    EXPECT_EQ(totals.stretch, 3);
    EXPECT_EQ(std::as_const(totals)[ReminderKind::water], 3);
    const auto reparsed = Json::parseObject(Json::compact(totals.toJson()));
    ASSERT_TRUE(reparsed.has_value());
    EXPECT_EQ(LifetimeTotals::fromJson(*reparsed).value(), totals);
    // An unset start date is left out of the JSON.
    EXPECT_FALSE(LifetimeTotals().toJson().contains(QStringLiteral("since")));
}

}  // namespace
