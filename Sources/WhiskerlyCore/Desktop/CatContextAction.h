#pragma once

#include <QString>
#include <array>

namespace whiskerly {

// What the user can ask of the cat from its right-click menu, accessibility or the cat menu.
enum class CatContextAction { pet, stretchNow, hopDown, hideCat, openSettings, openFocus };

namespace CatContextActions {
// The panel's own menu and accessibility actions, in their order; the focus entry lives only in
// the cat menu.
inline constexpr std::array<CatContextAction, 5> panelActions{
    CatContextAction::pet, CatContextAction::stretchNow, CatContextAction::hopDown, CatContextAction::hideCat,
    CatContextAction::openSettings};
}

// The panel's title of an action: "Pet", "Stretch now", "Hop down", "Hide Cat", "Settings…".
QString menuTitle(CatContextAction action);

}  // namespace whiskerly
