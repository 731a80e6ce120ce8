/*
 * Checks how long UpdateSchedule::delayUntilNextCheck waits before the next check, with `now`
 * passed in as a fixed value so that the results never depend on the real clock.
 */
#include "App/UpdateSchedule.h"

#include <gtest/gtest.h>

using namespace whiskerly;

TEST(UpdateSchedule, ChecksADayAfterTheLastButNotDuringLaunch) {
    const Date now(800'000'000);
    constexpr double day = UpdateSchedule::checkInterval;
    struct Case {
        const char* rule;
        std::optional<Date> last;
        double untilSettled;
        double delay;
    };
    // The rows fit one rule: the larger of what remains of the day and untilSettled. Checked just
    // now with 60 left gives day, not 60.
    const Case cases[] = {
        {"never checked: due, after launch settles", std::nullopt, 60, 60},
        {"never checked, launch long over: at once", std::nullopt, 0, 0},
        {"checked an hour ago: 23 hours on", now - 3600, 0, day - 3600},
        {"checked two days ago: due, after launch settles", now - 2 * day, 60, 60},
        {"checked just now: a day on", now, 60, day},
        {"a last check in the future counts as due", now + 3600, 60, 60},
        {"far in the future too", now + 400 * day, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_DOUBLE_EQ(UpdateSchedule::delayUntilNextCheck(c.last, now, c.untilSettled), c.delay);
    }
}
