#pragma once

#include "Desktop/CatContextAction.h"

#include <QString>
#include <array>

namespace whiskerly {

// The actions the cat's own window offers, in its plain right-click menu and to assistive
// technology; focus is the cat menu's alone.
namespace PanelContextActions {

inline constexpr std::array<CatContextAction, 5> all{CatContextAction::pet, CatContextAction::stretchNow,
                                                     CatContextAction::hopDown, CatContextAction::hideCat,
                                                     CatContextAction::openSettings};

// "Pet", "Stretch now", "Hop down", "Hide Cat", "Settings…"; empty for focus.
QString title(CatContextAction action);

}  // namespace PanelContextActions
}  // namespace whiskerly
