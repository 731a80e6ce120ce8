#pragma once

#include "Platform/InputActivity.h"

#include <QByteArray>
#include <functional>

class QSocketNotifier;
struct xcb_connection_t;

namespace whiskerly {

// XInput 2 raw events on the root window. The counting connection has no socket notifier:
// its queue is read only when the counts are asked for, so typing and moving never wake us.
// A second connection hears only button presses and reads them at once, for clicks.
class X11InputActivity final : public InputActivity {
    Q_OBJECT
public:
    // Pointer moves closer together than this many milliseconds of event time count once.
    static constexpr quint32 motionSpacingMs = 16;

    // `isOwnWindowAt` says whether a global Qt point lies on one of our windows (by default:
    // one of the application's top-level windows is there).
    explicit X11InputActivity(QByteArray displayName = {}, std::function<bool(QPoint)> isOwnWindowAt = {},
                              QObject* parent = nullptr);
    ~X11InputActivity() override;

    void start() override;
    void stop() override;
    bool isAvailable() const override { return counter_ != nullptr; }
    InputCounts counts() override;

private:
    xcb_connection_t* openSelecting(quint32 mask, unsigned int* root, quint8* opcode);
    void countEvent(const void* event);  // one xcb event
    void readClicks();

    QByteArray displayName_;
    std::function<bool(QPoint)> isOwnWindowAt_;
    xcb_connection_t* counter_ = nullptr;
    xcb_connection_t* clicker_ = nullptr;
    QSocketNotifier* clickNotifier_ = nullptr;
    unsigned int clickRoot_ = 0;
    quint8 counterOpcode_ = 0;
    quint8 clickerOpcode_ = 0;
    InputCounts counts_;
    quint32 lastMotionTime_ = 0;
    bool motionSeen_ = false;
    bool started_ = false;
    bool unavailableLogged_ = false;
};

}  // namespace whiskerly
