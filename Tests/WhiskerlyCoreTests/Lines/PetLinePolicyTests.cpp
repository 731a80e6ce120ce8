/*
 * Checks when a petted cat may speak: it must be visible, no reminder may be showing, and 20
 * seconds must have passed since its last line.
 */
#include "Lines/PetLinePolicy.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(PetLinePolicy, SpeaksAtMostEveryTwentySecondsWhenSeen) {
    const Date now(1000);
    struct Case {
        const char* rule;
        std::optional<Date> last;
        bool reminderShowing;
        bool catVisible;
        bool expected;
    };
    // The limit is inclusive. A reminder blocks the line even 600 seconds after the last one.
    const Case cases[] = {
        {"first line", std::nullopt, false, true, true},      {"19.9 s later", now - 19.9, false, true, false},
        {"exactly 20 s later", now - 20, false, true, true},  {"hidden cat", std::nullopt, false, false, false},
        {"reminder bubble up", now - 600, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(PetLinePolicy::shouldSpeak(now, c.last, c.reminderShowing, c.catVisible), c.expected);
    }
}

}  // namespace
