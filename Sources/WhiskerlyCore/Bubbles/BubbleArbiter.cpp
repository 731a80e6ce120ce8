/*
 * Picks a threshold by the incoming kind and compares it with the priority of the bubble on
 * screen.
 */
#include "Bubbles/BubbleArbiter.h"

namespace whiskerly::BubbleArbiter {

BubbleDecision decide(BubbleKind incoming, std::optional<BubbleKind> showing) {
    if (!showing) return BubbleDecision::show;
    const int shown = priority(*showing);
    switch (incoming) {
    case BubbleKind::reminder: return BubbleDecision::replaceCurrent;
    // Focus has priority 2 itself, so `>=` makes a second focus bubble wait, while a suggestion on
    // screen, at 1, is replaced.
    case BubbleKind::focus: return shown >= 2 ? BubbleDecision::wait : BubbleDecision::replaceCurrent;
    case BubbleKind::suggestion:
    case BubbleKind::wrapUp: return shown >= 1 ? BubbleDecision::wait : BubbleDecision::replaceCurrent;
    case BubbleKind::pet: return *showing == BubbleKind::pet ? BubbleDecision::replaceCurrent : BubbleDecision::drop;
    }
    return BubbleDecision::drop;
}

}  // namespace whiskerly::BubbleArbiter
