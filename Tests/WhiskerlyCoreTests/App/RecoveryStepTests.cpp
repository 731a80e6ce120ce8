/*
 * Checks the choice between offering a reload and pointing to support, which depends only on the
 * age of the last reload.
 */
#include "App/RecoveryStep.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(RecoveryStep, AReloadIsOfferedAgainOnlyAnHourAfterTheLastOne) {
    const Date now(800000000);
    struct Case {
        const char* rule;
        std::optional<Date> lastReloadAt;
        RecoveryStep expected;
    };
    // The limit is inclusive: an age of 3600 s allows a reload and 3599 s does not. A future time
    // gives an age of -10 s, which is below the limit too.
    const Case cases[] = {
        {"never reloaded", std::nullopt, RecoveryStep::reload},
        {"3599 s ago did not help", now - 3599, RecoveryStep::contactSupport},
        {"exactly 3600 s ago", now - 3600, RecoveryStep::reload},
        {"a day ago", now - 86400, RecoveryStep::reload},
        {"just now", now, RecoveryStep::contactSupport},
        {"recorded in the future: a negative age", now + 10, RecoveryStep::contactSupport},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(RecoverySteps::next(c.lastReloadAt, now), c.expected);
    }
}

}  // namespace
