#pragma once

#include <functional>

namespace whiskerly {

// Runs `step` on the main thread `seconds` from now. Tests pass one they run by hand.
using BubbleDelay = std::function<void(double seconds, std::function<void()> step)>;

// A single-shot main-thread timer.
BubbleDelay mainThreadBubbleDelay();

}  // namespace whiskerly
