#pragma once

#include "Dashboard/AppPage.h"

class QWidget;

namespace whiskerly {

struct MainWindowModels;

// The content of a page under its header (home: the whole page), made anew each time the page
// is shown; null while the page has no content of its own yet, which leaves the header alone.
QWidget* pageContent(AppPage page, const MainWindowModels& models);

}  // namespace whiskerly
