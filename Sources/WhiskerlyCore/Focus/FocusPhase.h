#pragma once

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// Where the focus timer stands. Stored and sent by its name.
enum class FocusPhase { idle, focus, shortBreak, longBreak, ready };

namespace FocusPhases {
inline constexpr std::array<FocusPhase, 5> allCases{FocusPhase::idle, FocusPhase::focus, FocusPhase::shortBreak,
                                                    FocusPhase::longBreak, FocusPhase::ready};
}

QString toString(FocusPhase phase);
// Nothing for a name outside the enumeration.
std::optional<FocusPhase> focusPhaseFromString(const QString& text);

constexpr bool isBreak(FocusPhase phase) {
    return phase == FocusPhase::shortBreak || phase == FocusPhase::longBreak;
}

}  // namespace whiskerly
