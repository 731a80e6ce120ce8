/*
 * Gives each kind of Pomodoro segment its colour and each segment its share of the whole, passing
 * only the minutes on to FocusCycle::shares.
 */
#include "Focus/FocusCycleColors.h"

namespace whiskerly::FocusCycleColors {

ThemeColor color(FocusCycle::Kind kind) {
    switch (kind) {
    case FocusCycle::Kind::focus: return Theme::accent;
    case FocusCycle::Kind::shortBreak: return shortBreak;
    case FocusCycle::Kind::longBreak: return longBreak;
    }
    // Reached only by a value outside the enumerators.
    return Theme::accent;
}

std::vector<double> shares(const std::vector<FocusCycle::Segment>& segments, double minimum) {
    std::vector<int> minutes;
    minutes.reserve(segments.size());
    for (const auto& segment : segments) minutes.push_back(segment.minutes);
    return FocusCycle::shares(minutes, minimum);
}

}  // namespace whiskerly::FocusCycleColors
