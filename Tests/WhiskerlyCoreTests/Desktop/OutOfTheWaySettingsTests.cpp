/*
 * Checks that delays land on a fixed grid however they enter the settings, and that the settings
 * survive JSON. Constructor, setters and decoding all have to apply the same snapping, so stored
 * values are valid without later checks. Decoding replaces bad fields with defaults but rejects a
 * value that is not an object.
 */
#include "Desktop/OutOfTheWaySettings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;

namespace {

using whiskerly::testing::jsonObject;

TEST(OutOfTheWaySettings, EveryWayOfSettingADelaySnapsIt) {
    struct Case {
        double given, expected;
    };
    // The grid runs from 1 to 5 in steps of 0.5, and a tie goes down: 2.25 becomes 2.0 and 1.75
    // becomes 1.5. Infinity goes to 1 like a value that is not a number, not to the upper limit.
    const Case cases[] = {{0.2, 1.0},  {7, 5.0},   {2.24, 2.0}, {2.25, 2.0}, {2.26, 2.5}, {1.25, 1.0},
                          {1.75, 1.5}, {-3, 1.0},  {3.0, 3.0},  {4.76, 5.0},
                          {std::numeric_limits<double>::quiet_NaN(), 1.0},
                          {std::numeric_limits<double>::infinity(), 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(OutOfTheWaySettings::snapped(c.given), c.expected);
        OutOfTheWaySettings s;
        s.setTypingDelay(c.given);
        s.setPointerDelay(c.given);
        EXPECT_EQ(s.typingDelay(), c.expected);
        EXPECT_EQ(s.pointerDelay(), c.expected);
        EXPECT_EQ(OutOfTheWaySettings(false, c.given, false, c.given).typingDelay(), c.expected);
    }
}

TEST(OutOfTheWaySettings, DecodingIsLenientAndSnaps) {
    struct Case {
        const char* rule;
        const char* json;
        OutOfTheWaySettings expected;
    };
    // The defaults are both switches on and both delays 1 s. A missing or mistyped key takes its
    // default without spoiling the other keys; 3.3 snaps up to 3.5.
    const Case cases[] = {
        {"empty object", "{}", OutOfTheWaySettings()},
        {"a delay is snapped", R"({"typingDelay": 3.3})", OutOfTheWaySettings(true, 3.5, true, 1.0)},
        {"a switch of the wrong type is on", R"({"pointerEnabled": "no"})", OutOfTheWaySettings()},
        {"a delay of the wrong type is 1 s", R"({"pointerDelay": "4"})", OutOfTheWaySettings()},
        {"every key", R"({"typingEnabled": false, "typingDelay": 5, "pointerEnabled": false, "pointerDelay": 2.5})",
         OutOfTheWaySettings(false, 5.0, false, 2.5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(OutOfTheWaySettings::fromJson(jsonObject(c.json)).value(), c.expected);
    }
    EXPECT_FALSE(OutOfTheWaySettings::fromJson(QJsonValue(true)).has_value());
}

TEST(OutOfTheWaySettings, EncodingWritesAllFourKeys) {
    const OutOfTheWaySettings s(false, 4.5, true, 1.5);
    const QJsonObject json = s.toJson();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical.
    EXPECT_EQ(json.keys(), (QStringList{QStringLiteral("pointerDelay"), QStringLiteral("pointerEnabled"),
                                        QStringLiteral("typingDelay"), QStringLiteral("typingEnabled")}));
    EXPECT_EQ(OutOfTheWaySettings::fromJson(json).value(), s);
}

}  // namespace
