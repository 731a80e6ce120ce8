#pragma once

#include "Bubbles/BubbleDecision.h"
#include "Bubbles/BubbleKind.h"

#include <optional>

namespace whiskerly {

// The one rule of which bubble may be on screen. Pure.
namespace BubbleArbiter {

// Nothing showing: show. A reminder replaces anything; focus waits behind focus and reminders
// and replaces the rest; suggestion and wrap-up replace only a pet bubble and otherwise wait;
// a pet bubble replaces only a pet bubble and is otherwise dropped.
BubbleDecision decide(BubbleKind incoming, std::optional<BubbleKind> showing);

}  // namespace BubbleArbiter
}  // namespace whiskerly
