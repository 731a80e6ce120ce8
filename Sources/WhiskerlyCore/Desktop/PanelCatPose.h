#pragma once

#include "CatPacks/CatState.h"

namespace whiskerly {

// The pose small mirrors of the desktop cat show (status panel, main window): they do not jump
// or hang from the pointer, and a hidden cat sleeps there.
namespace PanelCatPose {

// Jump, land and dragged give idle; hidden gives sleep; every other pose is unchanged.
CatState state(CatState mirroring);

}  // namespace PanelCatPose
}  // namespace whiskerly
