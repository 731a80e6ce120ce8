/*
 * Answers whether an unasked bubble may show by walking a table of named predicates over one
 * SpeakingState. Both rules go through firstFailing(), which stops at the first predicate that is
 * false, and the yes-or-no functions only test that it found none. A condition added to a table
 * therefore changes the answer and the reported reason together.
 */
#include "Bubbles/UnaskedBubbleRules.h"

#include <array>

namespace whiskerly {

namespace {
namespace unasked {

using Condition = UnaskedBubbleRules::Condition;

// A missing phase becomes idle, so without one both focus conditions below hold.
FocusPhase phaseOf(const SpeakingState& s) { return s.focusPhase.value_or(FocusPhase::idle); }

// Each condition once; the tables below pick and order them.
constexpr Condition catExists{"a cat exists", [](const SpeakingState& s) { return s.hasCat; }};
constexpr Condition catShown{"the cat is shown", [](const SpeakingState& s) { return !s.catHidden; }};
constexpr Condition notFrozen{"the cat is not frozen", [](const SpeakingState& s) { return !s.frozen; }};
constexpr Condition unlocked{"the screen is unlocked", [](const SpeakingState& s) { return !s.screenLocked; }};
constexpr Condition awake{"the cat is not napping", [](const SpeakingState& s) { return !s.napping; }};
constexpr Condition noReminderBubble{"no reminder bubble",
                                     [](const SpeakingState& s) { return !s.reminderBubbleOnScreen; }};
constexpr Condition noActiveReminder{"no active reminder", [](const SpeakingState& s) { return !s.reminderActive; }};
constexpr Condition noPetBubble{"no pet bubble", [](const SpeakingState& s) { return !s.petBubbleOnScreen; }};
constexpr Condition noWrapUpBubble{"no wrap-up bubble",
                                   [](const SpeakingState& s) { return !s.wrapUpBubbleOnScreen; }};
constexpr Condition noFocusBubble{"no focus bubble", [](const SpeakingState& s) { return !s.focusBubbleOnScreen; }};
// Stricter than notInFocusSession: a phase other than idle or ready fails here, while there only
// focus itself does.
constexpr Condition focusIdleOrReady{"focus is idle or ready", [](const SpeakingState& s) {
                                         const FocusPhase p = phaseOf(s);
                                         return p == FocusPhase::idle || p == FocusPhase::ready;
                                     }};
constexpr Condition notInFocusSession{"not in a focus session",
                                      [](const SpeakingState& s) { return phaseOf(s) != FocusPhase::focus; }};

// The order decides which condition firstFailing() reports: with no cat and a locked screen it is
// "a cat exists". The yes-or-no answer does not depend on it.
constexpr std::array suggestionConditions{
    catExists, focusIdleOrReady, catShown, notFrozen, unlocked, awake, noReminderBubble, noPetBubble, noWrapUpBubble,
    noFocusBubble,
};

constexpr std::array wrapUpConditions{
    catExists, catShown, noReminderBubble, noActiveReminder, unlocked, noPetBubble, notInFocusSession, noFocusBubble,
    awake,
};

}  // namespace unasked
}  // namespace

// The span views an array with static storage, so it stays valid for the whole run.
std::span<const UnaskedBubbleRules::Condition> UnaskedBubbleRules::suggestion() {
    return unasked::suggestionConditions;
}
std::span<const UnaskedBubbleRules::Condition> UnaskedBubbleRules::wrapUp() { return unasked::wrapUpConditions; }

const UnaskedBubbleRules::Condition* UnaskedBubbleRules::firstFailing(std::span<const Condition> rule,
                                                                      const SpeakingState& state) {
    // By reference, because the returned address must point into the table and not at a loop copy.
    // An empty rule yields null and so counts as passed.
    for (const Condition& condition : rule)
        if (!condition.holds(state)) return &condition;
    return nullptr;
}

bool UnaskedBubbleRules::suggestionMayShow(const SpeakingState& state) {
    return firstFailing(suggestion(), state) == nullptr;
}

bool UnaskedBubbleRules::wrapUpMayShow(const SpeakingState& state) { return firstFailing(wrapUp(), state) == nullptr; }

}  // namespace whiskerly
