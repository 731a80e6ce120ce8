/*
 * Checks which reminder is offered as the next thing to do and what its button says. The picker
 * gets a due time for each kind, drops those too far ahead, and returns the earliest one left.
 * While paused or outside working hours it returns nothing.
 */
#include "Today/SuggestionPicker.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(SuggestionPicker, Pick) {
    // A fixed moment; the due times are built relative to it, so its own value doesn't matter.
    const Date now(800000000);
    // Converts minutes to the seconds that Date arithmetic uses; negative values give overdue
    // times.
    const auto in = [&](double minutes) { return now + minutes * 60; };
    const std::map<ReminderKind, double> hourly{
        {ReminderKind::stand, 3600}, {ReminderKind::stretch, 3600}, {ReminderKind::water, 3600}};
    struct Case {
        const char* rule;
        std::map<ReminderKind, Date> dueTimes;
        bool paused, working;
        std::map<ReminderKind, double> intervals;
        std::optional<ReminderKind> expected;
    };
    // A kind counts up to 15 minutes ahead, or up to half its own interval if that is shorter, and
    // both limits are inclusive. An interval of 600 seconds allows 300, so a due time 10 minutes
    // ahead is dropped and one 5 minutes ahead is kept. On a tie the order of the kinds decides,
    // with stretch before water.
    const Case cases[] = {
        {"the one due within the look-ahead", {{ReminderKind::stand, in(10)}, {ReminderKind::water, in(20)}}, false,
         true, hourly, ReminderKind::stand},
        {"exactly fifteen minutes ahead counts", {{ReminderKind::water, in(15)}}, false, true, hourly,
         ReminderKind::water},
        {"a second beyond fifteen minutes does not", {{ReminderKind::water, in(15) + 1}}, false, true, hourly,
         std::nullopt},
        {"half a short interval limits the look-ahead", {{ReminderKind::stand, in(10)}}, false, true,
         {{ReminderKind::stand, 600}}, std::nullopt},
        {"exactly half the interval ahead counts", {{ReminderKind::stand, in(5)}}, false, true,
         {{ReminderKind::stand, 600}}, ReminderKind::stand},
        {"the short interval only limits its own kind",
         {{ReminderKind::stand, in(10)}, {ReminderKind::water, in(12)}}, false, true, {{ReminderKind::stand, 600}},
         ReminderKind::water},
        {"equal due times go to the first kind", {{ReminderKind::water, in(5)}, {ReminderKind::stretch, in(5)}}, false,
         true, hourly, ReminderKind::stretch},
        {"the earliest wins over kind order", {{ReminderKind::stand, in(8)}, {ReminderKind::water, in(3)}}, false,
         true, hourly, ReminderKind::water},
        {"an overdue kind counts", {{ReminderKind::stretch, in(-5)}, {ReminderKind::stand, in(2)}}, false, true, hourly,
         ReminderKind::stretch},
        {"without intervals only the look-ahead applies", {{ReminderKind::stand, in(14)}}, false, true, {},
         ReminderKind::stand},
        {"off hours", {{ReminderKind::stand, in(1)}}, false, false, hourly, std::nullopt},
        {"paused", {{ReminderKind::stand, in(1)}}, true, true, hourly, std::nullopt},
        {"nothing due", {}, false, true, hourly, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(SuggestionPicker::pick(c.dueTimes, c.paused, c.working, now, c.intervals), c.expected);
    }
}

TEST(SuggestionPicker, ButtonTitles) {
    EXPECT_EQ(SuggestionPicker::buttonTitle(ReminderKind::stand), QStringLiteral("Stand Now"));
    EXPECT_EQ(SuggestionPicker::buttonTitle(ReminderKind::stretch), QStringLiteral("Stretch Now"));
    EXPECT_EQ(SuggestionPicker::buttonTitle(ReminderKind::water), QStringLiteral("Drink Now"));
}

}  // namespace
