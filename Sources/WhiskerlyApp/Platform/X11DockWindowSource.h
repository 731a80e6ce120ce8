#pragma once

#include "Platform/DockWindowSource.h"

#include <QByteArray>
#include <memory>

namespace whiskerly {

class EwmhConnection;

// The _NET_WM_WINDOW_TYPE_DOCK windows of the window manager's _NET_CLIENT_LIST, each with its
// geometry and the bottom strip of its _NET_WM_STRUT_PARTIAL, over a connection of its own
// ($DISPLAY unless named), opened on the first reading and again after it broke.
//
// A reading asks for the client list together with every property of the windows listed last
// time, so while the list stays the same it costs one round trip; windows new to the list cost
// a second one.
class X11DockWindowSource final : public DockWindowSource {
public:
    explicit X11DockWindowSource(QByteArray displayName = {});
    ~X11DockWindowSource() override;

    std::optional<std::vector<DockWindowReading>> dockWindows() override;

private:
    bool connect();

    QByteArray displayName_;
    std::unique_ptr<EwmhConnection> x_;
    bool everOpened_ = false;
    std::vector<unsigned int> listedLast_;
};

}  // namespace whiskerly
