#pragma once

#include "Desktop/EnergyCause.h"
#include "Theme/Theme.h"

namespace whiskerly::Theme {

// The colour of a reason to save energy; the locked screen and sleeping displays share the
// secondary text colour. A low battery's percent does not change it.
ThemeColor color(const EnergyCause& cause);

}  // namespace whiskerly::Theme
