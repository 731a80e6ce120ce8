#pragma once

#include "Focus/FocusPhase.h"

#include <optional>
#include <span>

namespace whiskerly {

// What the composition root knows, at one moment, about the cat and the bubbles around it.
// A bubble counts as on screen while its controller has a panel; without a focus controller
// or a reminder coordinator their fields stay false.
struct SpeakingState {
    bool hasCat = false;  // a cat controller exists
    bool catHidden = false;  // by the user, a full-screen application or safe mode
    bool frozen = false;
    bool screenLocked = false;
    bool napping = false;
    std::optional<FocusPhase> focusPhase;  // none without a focus controller: taken as idle
    bool focusBubbleOnScreen = false;
    bool reminderBubbleOnScreen = false;
    bool reminderActive = false;  // also one shown only in the status menu
    bool petBubbleOnScreen = false;
    bool wrapUpBubbleOnScreen = false;

    bool operator==(const SpeakingState&) const = default;
};

// When the cat may speak up unasked: a suggestion to take a break early, or the day's wrap-up.
// Each rule is a table of conditions that must all hold. The suggestion is the shyer one: it
// also waits while the cat is frozen, during focus breaks and while the wrap-up shows; the
// wrap-up also waits while any reminder is active and may come during a focus break.
namespace UnaskedBubbleRules {

struct Condition {
    const char* name;
    bool (*holds)(const SpeakingState&);
};

std::span<const Condition> suggestion();
std::span<const Condition> wrapUp();

// The first condition of `rule` that does not hold; none when the bubble may show.
const Condition* firstFailing(std::span<const Condition> rule, const SpeakingState& state);

bool suggestionMayShow(const SpeakingState& state);
bool wrapUpMayShow(const SpeakingState& state);

}  // namespace UnaskedBubbleRules

}  // namespace whiskerly
