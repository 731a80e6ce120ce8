#pragma once

#include <QString>

namespace whiskerly {

// "Whiskerly" in the user's data folder ($XDG_DATA_HOME); holds the histories, diagnostics and looks.
QString dataFolder();

}  // namespace whiskerly
