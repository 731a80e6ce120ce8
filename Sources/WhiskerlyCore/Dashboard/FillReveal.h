#pragma once

namespace whiskerly {

// How a progress fill (a ring, a bar) shows itself the first time: grow from empty, stand at
// its value at once (Reduce Motion), or nothing once it has been revealed. Pure.
namespace FillReveal {

enum class Start { animate, jump, none };

Start start(bool started, bool reduceMotion);
// The fill factor before any animation: 1 once started or under Reduce Motion, else 0.
double value(bool started, bool reduceMotion);

}  // namespace FillReveal

}  // namespace whiskerly
