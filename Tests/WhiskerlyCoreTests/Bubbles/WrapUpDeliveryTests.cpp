/*
 * Checks the choice between showing the wrap-up as a bubble, sending it as a notification and
 * waiting, made from three flags alone.
 */
#include "Bubbles/WrapUpDelivery.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(WrapUpDelivery, BubbleFirstThenNotificationOnlyForAHiddenCat) {
    struct Case {
        const char* rule;
        WrapUpDeliveries::Situation situation;
        WrapUpDelivery expected;
    };
    // The flags are, in order: a bubble can show, the cat is hidden, notifications are allowed. A
    // notification needs the last two together and no possible bubble.
    const Case cases[] = {
        {"a bubble can show", {true, false, false}, WrapUpDelivery::bubble},
        {"a bubble wins over a notification", {true, true, true}, WrapUpDelivery::bubble},
        {"hidden with notifications allowed", {false, true, true}, WrapUpDelivery::notification},
        {"hidden, notifications not allowed", {false, true, false}, WrapUpDelivery::wait},
        {"shown but busy waits, even with notifications", {false, false, true}, WrapUpDelivery::wait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(WrapUpDeliveries::choose(c.situation), c.expected);
    }
}

}  // namespace
