/*
 * Ties dates to their zero point, 2001-01-01 UTC, and checks that their seconds come back
 * unchanged through JSON text.
 */
#include "Platform/Date.h"
#include "Platform/Json.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace whiskerly;

TEST(Date, CountsFromTheReferenceDate) {
    EXPECT_EQ(Date::fromUnixSeconds(978307200.0).secondsSinceReferenceDate, 0.0);
    EXPECT_EQ(Date(0).isoString(), QStringLiteral("2001-01-01T00:00:00.000Z"));
    EXPECT_EQ(Date(-1).isoString(), QStringLiteral("2000-12-31T23:59:59.000Z"));
    // The two scales differ by 978307200 s, so 1.5 becomes 978307201.5 with its fraction kept.
    EXPECT_EQ(Date(1.5).unixSeconds(), 978307201.5);
}

TEST(Date, SurvivesAJsonRoundTripExactly) {
    // Values that expose lost digits: 0.1 + 0.2 is 0.30000000000000004 and needs 17 significant
    // digits to come back as the same double.
    const double samples[] = {0.0, 787000000.123456789, 1e-9, -12345.678901234,
                              819072000.0000001, 0.1 + 0.2};
    for (double seconds : samples) {
        SCOPED_TRACE(seconds);
        const QJsonObject object{{QStringLiteral("t"), Json::encode(Date(seconds))}};
        const auto parsed = Json::parseObject(Json::compact(object));
        ASSERT_TRUE(parsed.has_value());
        const auto back = Json::required<Date>(*parsed, QStringLiteral("t"));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->secondsSinceReferenceDate, seconds);  // bit-exact
    }
}
