#include "Bubbles/UnaskedBubbleRules.h"

#include <array>

namespace whiskerly {

namespace {

FocusPhase phaseOf(const SpeakingState& s) { return s.focusPhase.value_or(FocusPhase::idle); }

constexpr std::array suggestionConditions{
    UnaskedBubbleRules::Condition{"a cat exists", [](const SpeakingState& s) { return s.hasCat; }},
    UnaskedBubbleRules::Condition{"focus is idle or ready",
                                  [](const SpeakingState& s) {
                                      const FocusPhase p = phaseOf(s);
                                      return p == FocusPhase::idle || p == FocusPhase::ready;
                                  }},
    UnaskedBubbleRules::Condition{"the cat is shown", [](const SpeakingState& s) { return !s.catHidden; }},
    UnaskedBubbleRules::Condition{"the cat is not frozen", [](const SpeakingState& s) { return !s.frozen; }},
    UnaskedBubbleRules::Condition{"the screen is unlocked", [](const SpeakingState& s) { return !s.screenLocked; }},
    UnaskedBubbleRules::Condition{"the cat is not napping", [](const SpeakingState& s) { return !s.napping; }},
    UnaskedBubbleRules::Condition{"no reminder bubble",
                                  [](const SpeakingState& s) { return !s.reminderBubbleOnScreen; }},
    UnaskedBubbleRules::Condition{"no pet bubble", [](const SpeakingState& s) { return !s.petBubbleOnScreen; }},
    UnaskedBubbleRules::Condition{"no wrap-up bubble", [](const SpeakingState& s) { return !s.wrapUpBubbleOnScreen; }},
    UnaskedBubbleRules::Condition{"no focus bubble", [](const SpeakingState& s) { return !s.focusBubbleOnScreen; }},
};

constexpr std::array wrapUpConditions{
    UnaskedBubbleRules::Condition{"a cat exists", [](const SpeakingState& s) { return s.hasCat; }},
    UnaskedBubbleRules::Condition{"the cat is shown", [](const SpeakingState& s) { return !s.catHidden; }},
    UnaskedBubbleRules::Condition{"no reminder bubble",
                                  [](const SpeakingState& s) { return !s.reminderBubbleOnScreen; }},
    UnaskedBubbleRules::Condition{"no active reminder", [](const SpeakingState& s) { return !s.reminderActive; }},
    UnaskedBubbleRules::Condition{"the screen is unlocked", [](const SpeakingState& s) { return !s.screenLocked; }},
    UnaskedBubbleRules::Condition{"no pet bubble", [](const SpeakingState& s) { return !s.petBubbleOnScreen; }},
    UnaskedBubbleRules::Condition{"not in a focus session",
                                  [](const SpeakingState& s) { return phaseOf(s) != FocusPhase::focus; }},
    UnaskedBubbleRules::Condition{"no focus bubble", [](const SpeakingState& s) { return !s.focusBubbleOnScreen; }},
    UnaskedBubbleRules::Condition{"the cat is not napping", [](const SpeakingState& s) { return !s.napping; }},
};

}  // namespace

std::span<const UnaskedBubbleRules::Condition> UnaskedBubbleRules::suggestion() { return suggestionConditions; }
std::span<const UnaskedBubbleRules::Condition> UnaskedBubbleRules::wrapUp() { return wrapUpConditions; }

const UnaskedBubbleRules::Condition* UnaskedBubbleRules::firstFailing(std::span<const Condition> rule,
                                                                      const SpeakingState& state) {
    for (const Condition& condition : rule)
        if (!condition.holds(state)) return &condition;
    return nullptr;
}

bool UnaskedBubbleRules::suggestionMayShow(const SpeakingState& state) {
    return firstFailing(suggestion(), state) == nullptr;
}

bool UnaskedBubbleRules::wrapUpMayShow(const SpeakingState& state) { return firstFailing(wrapUp(), state) == nullptr; }

}  // namespace whiskerly
