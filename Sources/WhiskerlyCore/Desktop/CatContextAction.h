#pragma once

namespace whiskerly {

// The commands of the cat's click menus that the application carries out. The cat's menu
// offers all but `stretchNow`, which only the overlay's plain fallback menu has.
enum class CatContextAction { pet, stretchNow, hopDown, hideCat, openSettings, openFocus };

}  // namespace whiskerly
