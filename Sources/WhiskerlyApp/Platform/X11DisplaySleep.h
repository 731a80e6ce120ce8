#pragma once

#include "Platform/CoordinatorTimer.h"
#include "Platform/DisplaySleep.h"

#include <cstdint>

struct xcb_connection_t;

namespace whiskerly {

// The X server's own view: DPMS enabled with the monitors not on, or the screen saver on.
// Polled every 2 s, within half a second, only while the server has either extension and
// this source is not standing by. A tick reads the answers to the previous tick's requests
// and asks again, so it never waits on the server: the state is at most one tick older.
class X11DisplaySleep final : public DisplaySleep {
    Q_OBJECT
public:
    static constexpr double pollInterval = 2.0;
    static constexpr double pollTolerance = 0.5;

    // On Qt's own connection; an unavailable source when Qt does not run on xcb.
    static X11DisplaySleep* fromQt(QObject* parent = nullptr);
    // The connection stays the caller's and must outlive this; null is unavailable.
    X11DisplaySleep(xcb_connection_t* connection, int screenNumber, QObject* parent = nullptr);

    bool isAvailable() const override { return hasDpms_ || hasScreenSaver_; }
    bool isAsleep() const override { return asleep_; }
    void setStandingBy(bool standingBy) override;

    bool isPolling() const { return timer_.isActive(); }
    // Asks the server and waits for the answer.
    void poll();
    // The timer's step: takes the answers to the last requests if they came, then asks again.
    void pollWithoutWaiting();

private:
    void syncTimer();
    void ask();
    // False when not waiting and the answers have not come yet.
    bool collect(bool wait);
    void dropPending();
    void apply(bool asleep);

    xcb_connection_t* connection_;
    uint32_t root_ = 0;
    bool hasDpms_ = false;
    bool hasScreenSaver_ = false;
    bool standingBy_ = false;
    bool asleep_ = false;
    bool pending_ = false;
    unsigned int dpmsCookie_ = 0;
    unsigned int saverCookie_ = 0;
    QtCoordinatorTimer timer_;
};

}  // namespace whiskerly
