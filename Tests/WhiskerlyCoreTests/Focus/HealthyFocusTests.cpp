/*
 * Checks the small rules around a focus and its break: which reminder kind a break suggests and in
 * what words, when a person who is still working is asked to step away, when the half-day nudge
 * towards a focus shows, what makes a day balanced, and how the week is summed up. The functions
 * get the time, the calendar and earlier state as arguments, so the tests need no clock and no
 * setup. Larger rule sets are tables of cases, with a trace that names the failing row. In the
 * once-per-half-day test, the state returned by one evaluation has to be passed to the next,
 * because that is where a showing is remembered.
 */
#include "Focus/BalancedDay.h"
#include "Focus/FocusNudge.h"
#include "Focus/HealthyBreak.h"
#include "Focus/TakeTheBreak.h"
#include "Focus/WeeklyLookBack.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;
using Kind = ReminderKind;

namespace {

using whiskerly::testing::berlin;
// Passed where no kind is switched off, so that the due times or the fallback order alone decide.
const std::set<Kind> allKinds{Kind::stand, Kind::stretch, Kind::water};

TEST(HealthyBreak, PicksTheEnabledKindDueFirst) {
    // Only the order of these two moments matters: the pick compares due times with each other and
    // is given no current time.
    const Date nine30 = localTime(berlin, 2025, 3, 30, 9, 30);
    const Date ten = localTime(berlin, 2025, 3, 30, 10);
    struct Case {
        const char* rule;
        std::map<Kind, Date> due;
        std::set<Kind> enabled;
        std::optional<Kind> expected;
    };
    // Two different orders are pinned here. Equal due times go to stand or stretch before water,
    // while without a usable due time the choice is stretch, then water, then stand. So water and
    // stand both due at 9:30 give stand, but an empty map with the same kinds enabled gives water.
    const Case cases[] = {
        {"the earliest due time wins", {{Kind::stand, ten}, {Kind::water, nine30}}, allKinds, Kind::water},
        {"equal due times go to the first kind", {{Kind::water, nine30}, {Kind::stand, nine30}}, allKinds, Kind::stand},
        {"equal due times between stretch and water", {{Kind::water, nine30}, {Kind::stretch, nine30}}, allKinds,
         Kind::stretch},
        {"a disabled kind's due time is ignored", {{Kind::water, nine30}, {Kind::stand, ten}}, {Kind::stand, Kind::stretch},
         Kind::stand},
        {"no due times: the fallback order", {}, allKinds, Kind::stretch},
        {"no due times, stretch off: water", {}, {Kind::stand, Kind::water}, Kind::water},
        {"no due times, only stand", {}, {Kind::stand}, Kind::stand},
        {"due times only of disabled kinds fall back", {{Kind::water, nine30}}, {Kind::stand}, Kind::stand},
        {"nothing enabled", {{Kind::water, nine30}}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(HealthyBreak::pick(c.due, c.enabled), c.expected);
    }
}

TEST(HealthyBreak, BubbleTexts) {
    // The {, pal} marker comes back verbatim, braces included. The flag picks the long or short
    // opening, and a kind adds one sentence after it; without a kind the text ends at the praise.
    EXPECT_EQ(HealthyBreak::bubbleText(true, std::nullopt), QStringLiteral("Long break{, pal}! Great work."));
    EXPECT_EQ(HealthyBreak::bubbleText(false, std::nullopt), QStringLiteral("Break time{, pal}! Nice focus."));
    EXPECT_EQ(HealthyBreak::bubbleText(false, Kind::stretch),
              QStringLiteral("Break time{, pal}! Nice focus. Do a quick stretch."));
    EXPECT_EQ(HealthyBreak::bubbleText(true, Kind::stand),
              QStringLiteral("Long break{, pal}! Great work. Stand up and walk around for a minute."));
    EXPECT_EQ(HealthyBreak::bubbleText(false, Kind::water),
              QStringLiteral("Break time{, pal}! Nice focus. Grab a glass of water."));
}

TEST(TakeTheBreak, AsksOnceWhenStillWorkingAMinuteIn) {
    struct Case {
        double into, idle;
        bool nudged, expected;
    };
    // Both limits are pinned from each side: 60 seconds in is enough and 59.9 is not, idle 9.9
    // still counts as working and 10 does not. NaN must give no nudge, which is easy to lose when
    // a condition is turned round, since a test such as "into < 60" is false for NaN and would let
    // it pass.
    const Case cases[] = {
        {60, 9.9, false, true}, {60, 10, false, false}, {59.9, 0, false, false}, {600, 0, false, true},
        {60, 0, true, false},   {std::nan(""), 0, false, false}, {60, std::nan(""), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.into << " s in, idle " << c.idle << (c.nudged ? ", nudged" : ""));
        EXPECT_EQ(TakeTheBreak::shouldNudge(c.into, c.idle, c.nudged), c.expected);
    }
    EXPECT_EQ(TakeTheBreak::line(), QStringLiteral("Step away for a minute{, pal}. I'll keep your seat warm."));
}

TEST(FocusNudge, SlotKeys) {
    // Noon itself opens the afternoon slot; 11:59:59 is the last second that is still morning.
    EXPECT_EQ(FocusNudge::slot(localTime(berlin, 2025, 3, 9, 14, 5), berlin), QStringLiteral("2025-03-09-pm"));
    EXPECT_EQ(FocusNudge::slot(localTime(berlin, 2025, 3, 9, 11, 59, 59), berlin), QStringLiteral("2025-03-09-am"));
    EXPECT_EQ(FocusNudge::slot(localTime(berlin, 2025, 3, 9, 12), berlin), QStringLiteral("2025-03-09-pm"));
    // The local day decides, not the UTC one: 00:30 in Berlin is still the day before in UTC.
    EXPECT_EQ(FocusNudge::slot(localTime(berlin, 2025, 3, 30, 0, 30), berlin), QStringLiteral("2025-03-30-am"));
    // The same instant as above, read in UTC: Berlin is one hour ahead at that time, so it is
    // 23:30 on the 29th and falls into that day's afternoon.
    EXPECT_EQ(FocusNudge::slot(localTime(berlin, 2025, 3, 30, 0, 30), Calendar::utc()), QStringLiteral("2025-03-29-pm"));
}

// Holds the five flags at the values that permit a nudge (working, not paused, enabled, idle, no
// suggestion), leaving state, time and activity to decide.
FocusNudge::Evaluation evaluateAt(const FocusNudge::State& state, Date now, std::optional<double> active) {
    return FocusNudge::evaluate(state, now, active, true, false, true, true, false, berlin);
}

TEST(FocusNudge, ShowsOncePerHalfDayForTenMinutes) {
    const Date morning = localTime(berlin, 2025, 3, 31, 9);
    FocusNudge::State state;
    // Activity must reach 1200. One less, or an unknown amount, gives no nudge and hands the state
    // back unchanged, so the slot is not used up.
    EXPECT_EQ(evaluateAt(state, morning, 1199), (FocusNudge::Evaluation{false, state}));
    EXPECT_EQ(evaluateAt(state, morning, std::nullopt), (FocusNudge::Evaluation{false, state}));

    // Starting a showing returns a state with the slot and the moment it began. Without carrying
    // it forward, the next call would know nothing of this showing.
    const auto first = evaluateAt(state, morning, 1200);
    EXPECT_TRUE(first.show);
    EXPECT_EQ(first.state, (FocusNudge::State{QStringLiteral("2025-03-31-am"), morning}));
    state = first.state;

    // Still on show for ten minutes, whatever the activity, and the state stays.
    EXPECT_EQ(evaluateAt(state, morning + 599, 0), (FocusNudge::Evaluation{true, state}));
    // The window is half open: second 599 still shows, second 600 does not. High activity cannot
    // reopen it, because the state already names this morning's slot.
    EXPECT_EQ(evaluateAt(state, morning + 600, 5000), (FocusNudge::Evaluation{false, state}));
    EXPECT_EQ(evaluateAt(state, localTime(berlin, 2025, 3, 31, 11, 59), 9000), (FocusNudge::Evaluation{false, state}));

    // The afternoon is a new slot.
    const Date afternoon = localTime(berlin, 2025, 3, 31, 13);
    // The state still names the morning, so the key for 13:00 differs and a new showing starts;
    // slot and time are both replaced.
    const auto second = evaluateAt(state, afternoon, 1500);
    EXPECT_TRUE(second.show);
    EXPECT_EQ(second.state, (FocusNudge::State{QStringLiteral("2025-03-31-pm"), afternoon}));

    // A slot without a showing time does not show.
    const FocusNudge::State noTime{QStringLiteral("2025-03-31-am"), std::nullopt};
    // The slot matches, so no new showing starts even at 5000, and there is no time from which to
    // count the ten minutes.
    EXPECT_EQ(evaluateAt(noTime, morning, 5000), (FocusNudge::Evaluation{false, noTime}));
}

TEST(FocusNudge, NeverShowsWhenTheMomentIsWrong) {
    const Date morning = localTime(berlin, 2025, 3, 31, 9);
    const FocusNudge::State shown{QStringLiteral("2025-03-31-am"), morning};
    struct Case {
        const char* rule;
        bool working, paused, enabled, idle, suggested;
    };
    // Each row departs from the permitting combination in exactly one flag, so a failure points to
    // the check for that flag.
    const Case cases[] = {
        {"outside working hours", false, false, true, true, false},
        {"reminders paused", true, true, true, true, false},
        {"focus switched off", true, false, false, true, false},
        {"a focus or break runs", true, false, true, false, false},
        {"a reminder suggestion is on show", true, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The empty state would start a showing at this activity, and the other is 60 seconds into
        // one. Each flag has to block both, and the state must come back untouched, so a blocked
        // moment does not spend the slot.
        for (const auto& state : {FocusNudge::State(), shown}) {
            EXPECT_EQ(FocusNudge::evaluate(state, morning + 60, 5000, c.working, c.paused, c.enabled, c.idle,
                                           c.suggested, berlin),
                      (FocusNudge::Evaluation{false, state}));
        }
    }
}

TEST(FocusNudge, Line) {
    // An empty name falls back to "Your cat".
    EXPECT_EQ(FocusNudge::line(QString(), 25),
              QStringLiteral("Your cat is ready when you are. A 25-minute focus, then a healthy break?"));
    EXPECT_EQ(FocusNudge::line(QStringLiteral("Pepper"), 50),
              QStringLiteral("Pepper is ready when you are. A 50-minute focus, then a healthy break?"));
}

TEST(BalancedDay, HalfTheExpectedBreaksAndSomeFocus) {
    // The arguments are focus sessions, breaks taken and breaks expected. Half of 7 is 3.5, so 3
    // breaks fail and 4 pass; an integer division would round to 3 and accept the second line.
    // With no focus, or with no breaks expected, the day is not balanced however many breaks were
    // taken.
    EXPECT_TRUE(BalancedDay::isBalanced(1, 3, 6));
    EXPECT_FALSE(BalancedDay::isBalanced(1, 3, 7));
    EXPECT_TRUE(BalancedDay::isBalanced(1, 4, 7));
    EXPECT_FALSE(BalancedDay::isBalanced(1, 3, 0));
    EXPECT_FALSE(BalancedDay::isBalanced(0, 6, 6));
    EXPECT_TRUE(BalancedDay::isBalanced(3, 1, 1));
}

TEST(WeeklyLookBack, Lines) {
    // No focus session decides the line first, even with three balanced days. After that the
    // balanced days choose the ending, with the singular for one session or one day.
    EXPECT_EQ(WeeklyLookBack::line(0, 3),
              QStringLiteral("Start a focus this week, and your breaks will keep you moving."));
    EXPECT_EQ(WeeklyLookBack::line(1, 0),
              QStringLiteral("This week: 1 focus session. Pair them with a stretch or a sip on each break!"));
    EXPECT_EQ(WeeklyLookBack::line(4, 1), QStringLiteral("This week: 4 focus sessions and 1 balanced day. Nice start!"));
    EXPECT_EQ(WeeklyLookBack::line(6, 2),
              QStringLiteral("This week: 6 focus sessions and 2 balanced days. Nice rhythm!"));
}

}  // namespace
