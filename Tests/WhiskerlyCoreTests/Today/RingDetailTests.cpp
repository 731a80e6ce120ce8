/*
 * Checks the small text under a progress ring. A countdown is shown as it is, but a text that
 * reports progress is replaced by Off hours or Day off, depending on whether today is a working
 * day. A disabled kind or a missing countdown gives no text.
 */
#include "Today/RingDetail.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(RingDetail, TextUnderTheRing) {
    struct Case {
        const char* rule;
        std::optional<QString> countdown;
        bool enabled, workDay;
        std::optional<QString> expected;
    };
    // Progress is recognised from the wording alone, either "of" or "today". The working day flag
    // matters only then: Now stays Now even on a day off.
    const Case cases[] = {
        {"a countdown passes through", QStringLiteral("in 5 min"), true, true, QStringLiteral("in 5 min")},
        {"a progress text on a working day", QStringLiteral("2 of 4 today"), true, true, QStringLiteral("Off hours")},
        {"a progress text on a day off", QStringLiteral("2 of 4 today"), true, false, QStringLiteral("Day off")},
        {"a text ending in today", QStringLiteral("3 done today"), true, true, QStringLiteral("Off hours")},
        {"a text holding of", QStringLiteral("1 of 2"), true, false, QStringLiteral("Day off")},
        {"a disabled kind", QStringLiteral("in 5 min"), false, true, std::nullopt},
        {"no countdown", std::nullopt, true, true, std::nullopt},
        {"Now passes through", QStringLiteral("Now"), true, false, QStringLiteral("Now")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(RingDetail::text(c.countdown, c.enabled, c.workDay), c.expected);
    }
}

}  // namespace
