#pragma once

#include "Platform/DockWindowSource.h"

#include <QByteArray>
#include <memory>
#include <set>

namespace whiskerly {

class EwmhConnection;

// The _NET_WM_WINDOW_TYPE_DOCK windows of the window manager's _NET_CLIENT_LIST, each with its
// geometry and the bottom strip of its _NET_WM_STRUT_PARTIAL, over a connection of its own
// ($DISPLAY unless named), opened on the first reading and again after it broke.
//
// A reading asks for the client list together with every property of the windows listed last
// time, so while the list stays the same it costs one round trip; windows new to the list cost
// a second one. The connection also hears the root window's property changes and the dock
// windows' own (moves, resizes, struts, types, going away): while none has come since, the last
// reading is given again without asking the server. A window that becomes a dock only after it
// was listed is seen when anything else changes.
class X11DockWindowSource final : public DockWindowSource {
public:
    explicit X11DockWindowSource(QByteArray displayName = {});
    ~X11DockWindowSource() override;

    std::optional<std::vector<DockWindowReading>> dockWindows() override;

private:
    bool connect();
    // Whether an event that may change the reading has come since the last one; drains them.
    bool heardOfChanges();
    std::optional<std::vector<DockWindowReading>> readFromServer();

    QByteArray displayName_;
    std::unique_ptr<EwmhConnection> x_;
    bool everOpened_ = false;
    std::set<unsigned int> watched_;
    std::optional<std::vector<DockWindowReading>> kept_;
};

}  // namespace whiskerly
