#pragma once

#include "Focus/FocusCycle.h"
#include "Theme/Theme.h"

#include <vector>

namespace whiskerly {

// The colours of a Pomodoro cycle's segments, shared by the ring, the bar and the cat menu's dial.
namespace FocusCycleColors {

// The long break's deeper green.
inline constexpr ThemeColor longBreak{0x1A6A45, 1, 0x176B45, 1};
inline constexpr ThemeColor shortBreak{0x37A872, 1, 0x2E9E68, 1};

// focus: the accent; short break: the stand green; long break: `longBreak`.
ThemeColor color(FocusCycle::Kind kind);
// Each segment's part of the whole, at least `minimum` (FocusCycle::shares over the minutes).
std::vector<double> shares(const std::vector<FocusCycle::Segment>& segments, double minimum);

}  // namespace FocusCycleColors

}  // namespace whiskerly
