#pragma once

class QWidget;

namespace whiskerly {

// Asks the window manager to activate one of our windows as a pager would (EWMH
// _NET_ACTIVE_WINDOW with source 2), which focus-stealing prevention lets through where an
// application's own request is refused. Only on X11; false elsewhere or without a native window.
namespace WindowActivation {

bool request(QWidget* window);

}  // namespace WindowActivation

}  // namespace whiskerly
