#pragma once

#include "Platform/FullScreenWatch.h"

#include <QByteArray>
#include <memory>

class QSocketNotifier;

namespace whiskerly {

class EwmhConnection;

// EWMH over a connection of its own ($DISPLAY unless named): _NET_ACTIVE_WINDOW and the active
// window's _NET_WM_STATE, _NET_WM_PID, WM_CLASS and position; _NET_SUPPORTED; the windows of
// _NET_CLIENT_LIST_STACKING on the current desktop. Change comes from PropertyNotify on the root
// (_NET_ACTIVE_WINDOW, _NET_CURRENT_DESKTOP) and on the active window (_NET_WM_STATE), read as
// the socket has data; nothing is polled. Without a display every answer is "none".
class X11FullScreenWatch final : public FullScreenWatch {
    Q_OBJECT
public:
    explicit X11FullScreenWatch(QByteArray displayName = {}, QObject* parent = nullptr);
    ~X11FullScreenWatch() override;

    bool isConnected() const;

    bool marksFullScreen() override;
    std::optional<ActiveWindowReading> activeWindow() override;
    std::optional<std::vector<ListedWindow>> windowList() override;

private:
    std::optional<unsigned int> readActiveWindowID();
    void followActiveWindow();
    void readEvents();
    void scheduleQueuedEvents();
    void noteChange();

    std::unique_ptr<EwmhConnection> x_;
    QSocketNotifier* notifier_ = nullptr;
    unsigned int watchedWindow_ = 0;
    bool changePending_ = false;
    bool drainPending_ = false;
};

}  // namespace whiskerly
