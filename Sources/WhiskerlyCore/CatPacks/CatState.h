#pragma once

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// The cat's pose. Its text is the clip name a look plays for it ("hidden" is never played).
enum class CatState { idle, walk, sit, groom, sleep, wake, jump, land, stretch, drink, happy, dragged, hidden, sad };

namespace CatStates {
inline constexpr std::array<CatState, 14> allCases{
    CatState::idle,    CatState::walk,  CatState::sit,   CatState::groom,   CatState::sleep,
    CatState::wake,    CatState::jump,  CatState::land,  CatState::stretch, CatState::drink,
    CatState::happy,   CatState::dragged, CatState::hidden, CatState::sad,
};
}

QString toString(CatState state);
std::optional<CatState> catStateFromString(const QString& text);

}  // namespace whiskerly
