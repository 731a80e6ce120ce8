#pragma once

#include "Theme/ThemedDialog.h"

#include <vector>

namespace whiskerly {

class ThemedDialogView;

// Dialogs in windows of their own, for when no window is at hand. Any number may be open; none
// is modal. The open ones are the visible top-level windows named "qa.dialog".
namespace ThemedDialogWindow {

ThemedDialogView* show(ThemedDialog dialog);
std::vector<ThemedDialogView*> openWindows();

}  // namespace ThemedDialogWindow

}  // namespace whiskerly
