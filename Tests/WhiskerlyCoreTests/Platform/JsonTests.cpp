/*
 * Pins down how JSON values are read under three policies: required fails on a missing key or a
 * wrong type, strict lets a key be absent but not wrong, and lenient returns the default in both
 * cases. Further tests cover integer ranges, UUID text and the rule that a document must be an
 * object.
 */
#include "Platform/Json.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

using whiskerly::testing::jsonObject;

TEST(Json, RequiredKeysMustBePresentAndTyped) {
    const auto object = jsonObject(R"({"n": 3, "s": "x", "f": 2.5, "b": true})");
    EXPECT_EQ(Json::required<int>(object, QStringLiteral("n")).value(), 3);
    EXPECT_EQ(Json::required<int>(object, QStringLiteral("missing")).error(), JsonError::missingKey);
    EXPECT_EQ(Json::required<int>(object, QStringLiteral("s")).error(), JsonError::wrongType);
    // 2.5 is a number but no integer; it is refused, not rounded.
    EXPECT_EQ(Json::required<int>(object, QStringLiteral("f")).error(), JsonError::wrongType);
    EXPECT_EQ(Json::required<bool>(object, QStringLiteral("n")).error(), JsonError::wrongType);
    EXPECT_EQ(Json::required<QString>(object, QStringLiteral("b")).error(), JsonError::wrongType);
}

TEST(Json, StrictKeysMayBeMissingButNotWrong) {
    const auto object = jsonObject(R"({"n": "seven", "ok": 7, "nothing": null})");
    EXPECT_EQ(Json::strict<int>(object, QStringLiteral("absent"), 42).value(), 42);
    // An explicit null counts as absent, so the default is used.
    EXPECT_EQ(Json::strict<int>(object, QStringLiteral("nothing"), 42).value(), 42);
    EXPECT_EQ(Json::strict<int>(object, QStringLiteral("ok"), 42).value(), 7);
    EXPECT_EQ(Json::strict<int>(object, QStringLiteral("n"), 42).error(), JsonError::wrongType);
}

TEST(Json, LenientKeysFallBack) {
    const auto object = jsonObject(R"({"n": "seven", "ok": 7, "arr": [1]})");
    EXPECT_EQ(Json::lenient<int>(object, QStringLiteral("absent"), 42), 42);
    // Where strict reports wrongType for the same text, lenient hides the mistake behind the
    // default.
    EXPECT_EQ(Json::lenient<int>(object, QStringLiteral("n"), 42), 42);
    EXPECT_EQ(Json::lenient<int>(object, QStringLiteral("ok"), 42), 7);
    EXPECT_EQ(Json::lenient<QString>(object, QStringLiteral("arr"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST(Json, IntegersAreIntegralNumbersInRange) {
    struct Case {
        const char* rule;
        const char* text;
        std::optional<int> expected;
    };
    // What counts is the value, not its spelling: 12.0 is read as 12, while 12.5 is refused.
    // 2147483647 is the largest 32-bit int, so 2147483648 gives nothing instead of wrapping
    // around.
    const Case cases[] = {
        {"a whole number", R"({"v": 12})", 12},
        {"a whole number written with a fraction part", R"({"v": 12.0})", 12},
        {"a negative number", R"({"v": -3})", -3},
        {"a fraction is not an integer", R"({"v": 12.5})", std::nullopt},
        {"a huge number does not fit", R"({"v": 1e300})", std::nullopt},
        {"just past the upper bound", R"({"v": 2147483648})", std::nullopt},
        {"the upper bound", R"({"v": 2147483647})", 2147483647},
        {"a numeric string is not a number", R"({"v": "12"})", std::nullopt},
        {"a boolean is not a number", R"({"v": true})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(Json::optional<int>(jsonObject(c.text), QStringLiteral("v")), c.expected);
    }
    // 1e19 is above the qint64 maximum of about 9.22e18. The next value, 4294967296, is 2^32,
    // which a 32-bit int cannot hold but a qint64 can.
    EXPECT_FALSE(Json::optional<qint64>(jsonObject(R"({"v": 1e19})"), QStringLiteral("v")).has_value());
    EXPECT_EQ(Json::optional<qint64>(jsonObject(R"({"v": 4294967296})"), QStringLiteral("v")), 4294967296LL);
}

TEST(Json, UuidsAreReadInAnyCaseAndWrittenUpperCase) {
    const QString lower = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
    const auto parsed = Json::parseUuid(lower);
    ASSERT_TRUE(parsed.has_value());
    // Output is upper case whatever the input, so lower-case text does not come back as it was
    // written.
    EXPECT_EQ(Json::uuidText(*parsed), lower.toUpper());
    EXPECT_EQ(Json::parseUuid(lower.toUpper()), parsed);
    // Only the plain 36-character form passes. These lines try braces, missing hyphens, a last
    // group of 11 digits and letters that are not hex.
    EXPECT_FALSE(Json::parseUuid(QStringLiteral("{3f2504e0-4f89-41d3-9a0c-0305e82c3301}")).has_value());
    EXPECT_FALSE(Json::parseUuid(QStringLiteral("3f2504e04f8941d39a0c0305e82c3301")).has_value());
    EXPECT_FALSE(Json::parseUuid(QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c330")).has_value());
    EXPECT_FALSE(Json::parseUuid(QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c33zz")).has_value());
}

TEST(Json, ParsesOnlyObjects) {
    // An array is valid JSON but no object; the next two inputs are cut off and empty.
    EXPECT_FALSE(Json::parseObject("[1,2]").has_value());
    EXPECT_FALSE(Json::parseObject("{\"a\":").has_value());
    EXPECT_FALSE(Json::parseObject("").has_value());
    EXPECT_TRUE(Json::parseObject("{}").has_value());
}

}  // namespace
