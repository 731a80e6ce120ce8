/*
 * Converts poses to clip names and back, with toString as the one table both directions rely on.
 */
#include "CatPacks/CatState.h"

namespace whiskerly {

QString toString(CatState state) {
    switch (state) {
    case CatState::idle: return QStringLiteral("idle");
    case CatState::walk: return QStringLiteral("walk");
    case CatState::sit: return QStringLiteral("sit");
    case CatState::groom: return QStringLiteral("groom");
    case CatState::sleep: return QStringLiteral("sleep");
    case CatState::wake: return QStringLiteral("wake");
    case CatState::jump: return QStringLiteral("jump");
    case CatState::land: return QStringLiteral("land");
    case CatState::stretch: return QStringLiteral("stretch");
    case CatState::drink: return QStringLiteral("drink");
    case CatState::happy: return QStringLiteral("happy");
    case CatState::dragged: return QStringLiteral("dragged");
    case CatState::hidden: return QStringLiteral("hidden");
    case CatState::sad: return QStringLiteral("sad");
    }
    // Reached only if the value lies outside the enumerators; the result is then a null string.
    return {};
}

std::optional<CatState> catStateFromString(const QString& text) {
    // Searching through toString keeps both directions in step, but a pose left out of allCases
    // could not be parsed. The match is case-sensitive, so "Walk" gives none.
    for (CatState state : CatStates::allCases)
        if (toString(state) == text) return state;
    return std::nullopt;
}

}  // namespace whiskerly
