/*
 * Checks that an environment variable of the same name overrides a compiled setting, and that the
 * compiled value returns once it is gone. Variables belong to the whole process, so each is unset
 * before the test ends.
 */
#include "Platform/BuildConfiguration.h"

#include <gtest/gtest.h>

using namespace whiskerly;

TEST(BuildConfiguration, EnvironmentOverridesCompiledValues) {
    EXPECT_EQ(BuildConfiguration::value(QStringLiteral("WKCatChannel")), QStringLiteral("stable"));
    qputenv("WKCatChannel", "beta");
    EXPECT_EQ(BuildConfiguration::value(QStringLiteral("WKCatChannel")), QStringLiteral("beta"));
    qunsetenv("WKCatChannel");
    // A value of spaces alone reads as no value.
    qputenv("WKSupportURL", "  ");
    EXPECT_FALSE(BuildConfiguration::value(QStringLiteral("WKSupportURL")).has_value());
    qunsetenv("WKSupportURL");
    EXPECT_FALSE(BuildConfiguration::value(QStringLiteral("WKUnknown")).has_value());
    qputenv("WKAllowInsecureLocalFeed", "YES");
    EXPECT_TRUE(BuildConfiguration::flag(QStringLiteral("WKAllowInsecureLocalFeed")));
    qunsetenv("WKAllowInsecureLocalFeed");
    EXPECT_FALSE(BuildConfiguration::flag(QStringLiteral("WKAllowInsecureLocalFeed")));
}
