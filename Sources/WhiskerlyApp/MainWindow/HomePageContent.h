#pragma once

class QWidget;

namespace whiskerly {

struct MainWindowModels;

// The home page over the window's models: what it reads, the changes it listens to, the focus
// card and the page changes it makes.
QWidget* makeHomePage(const MainWindowModels& models);

}  // namespace whiskerly
