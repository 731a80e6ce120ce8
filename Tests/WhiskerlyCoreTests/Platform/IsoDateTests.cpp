/*
 * Checks that dates are written as whole UTC seconds and that reading accepts only the strict form
 * with a Z or a numeric offset.
 */
#include "Platform/IsoDate.h"

#include <gtest/gtest.h>

using namespace whiskerly;

TEST(IsoDate, WritesWholeSecondsInUtcAndReadsOffsets) {
    const Date noon = Date::fromUnixSeconds(1'796'126'400);  // 2026-12-01 12:00:00 UTC
    EXPECT_EQ(IsoDate::write(noon), "2026-12-01T12:00:00Z");
    EXPECT_EQ(IsoDate::write(noon + 0.999), "2026-12-01T12:00:00Z") << "rounded down, not to nearest";
    EXPECT_EQ(IsoDate::floored(noon + 0.999), noon);
    // Flooring takes -0.5 to -1, the last second of 1969; cutting toward zero would give
    // 1970-01-01T00:00:00Z.
    EXPECT_EQ(IsoDate::write(Date::fromUnixSeconds(-0.5)), "1969-12-31T23:59:59Z") << "down before 1970 too";

    struct Case {
        const char* text;
        std::optional<double> unix;
    };
    // The first three texts name the same instant: 14:30 less 02:30 and 07:00 plus 05:00 are both
    // 12:00 UTC. The rest must be refused, among them a fraction, a missing zone, 30 February,
    // hour 24 and a lowercase z.
    const Case cases[] = {
        {"2026-12-01T12:00:00Z", 1'796'126'400},
        {"2026-12-01T14:30:00+02:30", 1'796'126'400},
        {"2026-12-01T07:00:00-05:00", 1'796'126'400},
        {"2026-12-01T12:00:00.5Z", std::nullopt},
        {"2026-12-01T12:00:00", std::nullopt},
        {"2026-12-01 12:00:00Z", std::nullopt},
        {"2026-02-30T12:00:00Z", std::nullopt},
        {"2026-12-01T24:00:00Z", std::nullopt},
        {"2026-12-01T12:00:00z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = IsoDate::read(c.text);
        if (c.unix) {
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->unixSeconds(), *c.unix);
        } else {
            EXPECT_FALSE(read.has_value());
        }
    }
}
