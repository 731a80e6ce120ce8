/*
 * Turns a phase into its name and back; the reverse lookup compares the text with toString for
 * each entry of allCases, so both directions share one spelling.
 */
#include "Focus/FocusPhase.h"

namespace whiskerly {

QString toString(FocusPhase phase) {
    switch (phase) {
    case FocusPhase::idle: return QStringLiteral("idle");
    case FocusPhase::focus: return QStringLiteral("focus");
    case FocusPhase::shortBreak: return QStringLiteral("shortBreak");
    case FocusPhase::longBreak: return QStringLiteral("longBreak");
    case FocusPhase::ready: return QStringLiteral("ready");
    }
    return {};
}

std::optional<FocusPhase> focusPhaseFromString(const QString& text) {
    // A phase left out of allCases could be written but not read back.
    for (auto phase : FocusPhases::allCases)
        if (toString(phase) == text) return phase;
    return std::nullopt;
}

}  // namespace whiskerly
