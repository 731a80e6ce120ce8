/*
 * Checks the gate that decides whether a suggestion may be offered now. It holds back while
 * another bubble blocks it, for 600 seconds after such a bubble, for 1800 seconds after the last
 * suggestion, and when a reminder is due in less than 180 seconds. An offer that passes is stored
 * under its kind and due time, so the same one isn't made twice. The gate keeps this memory
 * between calls, and even a refused call can change it when it was blocked.
 */
#include "Bubbles/SuggestionBubbleGate.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

const Date gateNow = Date::fromUnixSeconds(1780000000);

TEST(SuggestionBubbleGate, OffersOnlyWhenTheCatIsFreeAndNothingIsAboutToBeDue) {
    struct Case {
        const char* rule;
        std::optional<Date> lastOtherBubble;
        std::optional<Date> lastSuggestion;
        bool blocked;
        std::optional<Date> soonestDue;
        bool expected;
    };
    const Date due = gateNow + 600;
    // Each refused row breaks a single rule, so its refusal can be put down to that rule. The
    // first row sits exactly on the 600 and 1800 second limits, and both pass. An overdue reminder
    // gives -60 seconds, which is below 180 and therefore refused.
    const Case cases[] = {
        {"free for 10 minutes, no offer for 30, due in 10: offered", gateNow - 600, gateNow - 1800, false, due, true},
        {"a fresh gate offers", std::nullopt, std::nullopt, false, due, true},
        {"blocked by another bubble", std::nullopt, std::nullopt, true, due, false},
        {"another bubble a second short of 10 minutes ago", gateNow - 599, std::nullopt, false, due, false},
        {"the last offer a second short of 30 minutes ago", std::nullopt, gateNow - 1799, false, due, false},
        {"an enabled kind due in 179 s", std::nullopt, std::nullopt, false, gateNow + 179, false},
        {"an enabled kind due in exactly 180 s", std::nullopt, std::nullopt, false, gateNow + 180, true},
        {"an enabled kind already overdue", std::nullopt, std::nullopt, false, gateNow - 60, false},
        {"no enabled kind with a due time", std::nullopt, std::nullopt, false, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        SuggestionBubbleGate gate;
        gate.lastOtherBubble = c.lastOtherBubble;
        gate.lastSuggestion = c.lastSuggestion;
        EXPECT_EQ(gate.offer(ReminderKind::stand, due, c.blocked, gateNow, c.soonestDue), c.expected);
        // Only a made offer is remembered.
        EXPECT_EQ(gate.shown.size(), c.expected ? 1u : 0u);
        // A refused call must leave the old time in place; otherwise repeated checks would keep
        // restarting the 30 minutes.
        EXPECT_EQ(gate.lastSuggestion, c.expected ? std::optional<Date>(gateNow) : c.lastSuggestion);
    }
}

TEST(SuggestionBubbleGate, OneDueTimeIsOfferedOnceAndAMovedDueTimeIsNew) {
    SuggestionBubbleGate gate;
    const Date due = gateNow + 600;
    ASSERT_TRUE(gate.offer(ReminderKind::stand, due, false, gateNow, due));
    EXPECT_EQ(gate.shown, std::set<QString>{QStringLiteral("stand@1780000600")});
    // That is 3600 seconds on, past the wait between suggestions, so the stored key alone can
    // refuse the next offer.
    const Date later = gateNow + 2 * SuggestionBubbleGate::betweenSuggestions;
    EXPECT_FALSE(gate.offer(ReminderKind::stand, due + 0.4, false, later, std::nullopt))
        << "the same whole second is the same offer";
    EXPECT_TRUE(gate.offer(ReminderKind::stand, due + 300, false, later, std::nullopt));
    // The extra 1800 seconds clear the wait started by the offer just above. The due time has
    // passed by now, which does not matter: the gate compares the soonest due time with the clock,
    // and none is given here.
    EXPECT_TRUE(gate.offer(ReminderKind::water, due, false, later + 1800, std::nullopt))
        << "another kind at the same due time is another offer";
}

TEST(SuggestionBubbleGate, ABlockedCheckHoldsOffersForTenMinutesFromItsTime) {
    SuggestionBubbleGate gate;
    const Date due = gateNow + 900;
    EXPECT_FALSE(gate.offer(ReminderKind::stretch, due, true, gateNow, std::nullopt));
    EXPECT_EQ(gate.lastOtherBubble, gateNow);
    EXPECT_FALSE(gate.offer(ReminderKind::stretch, due, true, gateNow + 15, std::nullopt));
    EXPECT_EQ(gate.lastOtherBubble, gateNow + 15);
    // The second blocked check moved the mark to 15, so the wait ends at 615 and not at 600. This
    // call comes 599 seconds after the mark; it is refused but not blocked, so it must leave the
    // mark alone or the next call would fail.
    EXPECT_FALSE(gate.offer(ReminderKind::stretch, due, false, gateNow + 614, std::nullopt));
    EXPECT_TRUE(gate.offer(ReminderKind::stretch, due, false, gateNow + 615, std::nullopt));
}

TEST(SuggestionBubbleGate, NotingAnotherBubbleKeepsTheLaterMoment) {
    SuggestionBubbleGate gate;
    gate.noteOtherBubble(gateNow);
    // Reports may come out of order, and an older one must not shorten the wait.
    gate.noteOtherBubble(gateNow - 100);
    EXPECT_EQ(gate.lastOtherBubble, gateNow);
    gate.noteOtherBubble(gateNow + 5);
    EXPECT_EQ(gate.lastOtherBubble, gateNow + 5);
}

TEST(SuggestionBubbleGate, KeyCountsWholeSecondsSince1970TowardsZero) {
    struct Case {
        const char* rule;
        ReminderKind kind;
        double unixSeconds;
        const char* expected;
    };
    // Cutting towards zero turns -1.5 into -1, where rounding down would give -2. For -0.25 the
    // key holds a plain 0 without a minus sign, as a whole number is written.
    const Case cases[] = {
        {"a whole second", ReminderKind::stand, 1780000000, "stand@1780000000"},
        {"a fraction is cut off", ReminderKind::stretch, 1780000000.999, "stretch@1780000000"},
        {"before 1970 cuts towards zero, not down", ReminderKind::water, -1.5, "water@-1"},
        {"just before 1970 is zero", ReminderKind::water, -0.25, "water@0"},
        {"long before 1970", ReminderKind::stand, -86400.75, "stand@-86400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(SuggestionBubbleGate::key(c.kind, Date::fromUnixSeconds(c.unixSeconds)),
                  QString::fromLatin1(c.expected));
    }
}

}  // namespace
