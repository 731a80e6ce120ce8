/*
 * Checks when the cat may speak without being asked, for two kinds of bubble: a suggestion and a
 * wrap-up. Each kind has its own list of named conditions over a SpeakingState, and the tests ask
 * both for the first condition that fails and for the plain yes or no. The tables put the two
 * kinds side by side, because they share most conditions but differ on breaks, a frozen cat, an
 * active reminder and the wrap-up bubble itself.
 */
#include "Bubbles/UnaskedBubbleRules.h"

#include <gtest/gtest.h>

#include <string>

using namespace whiskerly;

namespace {

// A shown, awake cat with nothing else on screen and no focus controller.
SpeakingState allClear() {
    SpeakingState s;
    s.hasCat = true;
    return s;
}

// Gives the name of the first failing condition, or an empty text when none fails. Returning
// std::string makes the comparisons below go by text and not by pointer.
std::string failing(std::span<const UnaskedBubbleRules::Condition> rule, const SpeakingState& state) {
    const auto* condition = UnaskedBubbleRules::firstFailing(rule, state);
    return condition ? condition->name : "";
}

TEST(UnaskedBubbleRules, FocusPhasesLetTheWrapUpThroughBreaksButNotTheSuggestion) {
    struct Case {
        const char* rule;
        std::optional<FocusPhase> phase;
        bool suggestion;
        bool wrapUp;
    };
    // A missing phase must not block anything, or users without a focus controller would never see
    // either bubble. The two kinds part only on breaks, where the wrap-up may show and the
    // suggestion may not.
    const Case cases[] = {
        {"no focus controller counts as idle", std::nullopt, true, true},
        {"idle", FocusPhase::idle, true, true},
        {"ready", FocusPhase::ready, true, true},
        {"in a session neither speaks", FocusPhase::focus, false, false},
        {"a short break keeps the suggestion back only", FocusPhase::shortBreak, false, true},
        {"a long break keeps the suggestion back only", FocusPhase::longBreak, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        SpeakingState s = allClear();
        s.focusPhase = c.phase;
        EXPECT_EQ(UnaskedBubbleRules::suggestionMayShow(s), c.suggestion);
        EXPECT_EQ(UnaskedBubbleRules::wrapUpMayShow(s), c.wrapUp);
    }
}

TEST(UnaskedBubbleRules, EachConditionAloneKeepsTheBubbleBack) {
    struct Case {
        const char* rule;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(SpeakingState&);
        const char* suggestionFails;  // "" when the suggestion may still show
        const char* wrapUpFails;
    };
    const Case cases[] = {
        {"no cat controller", [](SpeakingState& s) { s.hasCat = false; }, "a cat exists", "a cat exists"},
        {"hidden cat", [](SpeakingState& s) { s.catHidden = true; }, "the cat is shown", "the cat is shown"},
        {"a frozen cat keeps only the suggestion back", [](SpeakingState& s) { s.frozen = true; },
         "the cat is not frozen", ""},
        {"locked screen", [](SpeakingState& s) { s.screenLocked = true; }, "the screen is unlocked",
         "the screen is unlocked"},
        {"napping", [](SpeakingState& s) { s.napping = true; }, "the cat is not napping", "the cat is not napping"},
        {"reminder bubble on screen", [](SpeakingState& s) { s.reminderBubbleOnScreen = true; },
         "no reminder bubble", "no reminder bubble"},
        // The suggestion presenter sees an active reminder in the scheduler's snapshot itself.
        {"a reminder shown only in the menu keeps only the wrap-up back",
         [](SpeakingState& s) { s.reminderActive = true; }, "", "no active reminder"},
        {"pet bubble", [](SpeakingState& s) { s.petBubbleOnScreen = true; }, "no pet bubble", "no pet bubble"},
        {"the wrap-up bubble keeps only the suggestion back",
         [](SpeakingState& s) { s.wrapUpBubbleOnScreen = true; }, "no wrap-up bubble", ""},
        {"focus bubble", [](SpeakingState& s) { s.focusBubbleOnScreen = true; }, "no focus bubble",
         "no focus bubble"},
    };
    // The starting state has to pass both lists, otherwise a name found in the loop could come
    // from the baseline and not from the one change made there.
    ASSERT_EQ(failing(UnaskedBubbleRules::suggestion(), allClear()), "");
    ASSERT_EQ(failing(UnaskedBubbleRules::wrapUp(), allClear()), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // A fresh state per case keeps earlier changes from piling up.
        SpeakingState s = allClear();
        c.change(s);
        EXPECT_EQ(failing(UnaskedBubbleRules::suggestion(), s), c.suggestionFails);
        EXPECT_EQ(failing(UnaskedBubbleRules::wrapUp(), s), c.wrapUpFails);
        // The yes or no answer must agree with the list: it is true exactly when no condition
        // fails. A frozen cat, for example, gives false for the suggestion and true for the
        // wrap-up.
        EXPECT_EQ(UnaskedBubbleRules::suggestionMayShow(s), std::string(c.suggestionFails).empty());
        EXPECT_EQ(UnaskedBubbleRules::wrapUpMayShow(s), std::string(c.wrapUpFails).empty());
    }
}

}  // namespace
