/*
 * Turns an energy cause into a theme colour by visiting its variant with one lambda per
 * alternative.
 */
#include "Desktop/EnergyCauseColor.h"

namespace whiskerly::Theme {

namespace {

// Inherits the call operator of each lambda passed in, so one object holds an overload per cause
// and the argument's type picks the branch.
template <class... Ts>
struct EnergyCauseColors : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
EnergyCauseColors(Ts...) -> EnergyCauseColors<Ts...>;

}  // namespace

ThemeColor color(const EnergyCause& cause) {
    // No lambda catches the rest, so an alternative added to the variant fails to compile until it
    // gets a colour here.
    return std::visit(EnergyCauseColors{
                          [](const EnergyCause::LowBattery&) { return ThemeColor{0xFF8A80, 1, 0xC62828, 1}; },
                          [](const EnergyCause::ScreenLocked&) { return textSecondary; },
                          [](const EnergyCause::DisplaysAsleep&) { return textSecondary; },
                          [](const EnergyCause::Away&) { return ThemeColor{0xC39BF5, 1, 0x7B3FC4, 1}; },
                          [](const EnergyCause::Hot&) { return ThemeColor{0x7CC8F5, 1, 0x0277BD, 1}; },
                          [](const EnergyCause::LowPowerMode&) { return ThemeColor{0xFFB066, 1, 0xC2570C, 1}; },
                          [](const EnergyCause::Busy&) { return ThemeColor{0x7FD88A, 1, 0x2E7D32, 1}; },
                      },
                      cause.value);
}

}  // namespace whiskerly::Theme
