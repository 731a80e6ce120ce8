#pragma once

#include <QElapsedTimer>
#include <QMetaObject>
#include <functional>
#include <memory>

class QTimer;

namespace whiskerly {

// A main-thread timer as the reminders and the cat arm it: an interval, a tolerance within which
// the system may fire late to save wake-ups, and whether it repeats.
class CoordinatorTimer {
public:
    virtual ~CoordinatorTimer() = default;
    // Replaces any earlier arming.
    virtual void start(double intervalSeconds, double toleranceSeconds, bool repeats, std::function<void()> action) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Over QTimer. Linux groups no timers for us, so a tolerance is honoured here: the timer fires
// in the first wake-up its thread makes anyway once the interval has passed (just before the
// event loop would sleep again), and at the end of the tolerance at the latest. A repeating
// tolerant timer counts its next interval from the moment it fired, so it keeps sharing the
// wake-ups it found. Without a tolerance the timer is precise and repeats on its own grid.
class QtCoordinatorTimer final : public CoordinatorTimer {
public:
    QtCoordinatorTimer();
    ~QtCoordinatorTimer() override;
    void start(double intervalSeconds, double toleranceSeconds, bool repeats, std::function<void()> action) override;
    void stop() override;
    bool isActive() const override;

private:
    void arm();
    void rideWakeUp();
    void fired();

    std::unique_ptr<QTimer> timer_;
    std::function<void()> action_;
    QMetaObject::Connection riding_;
    QElapsedTimer clock_;
    qint64 intervalMs_ = 0;
    qint64 toleranceMs_ = 0;
    // When the tolerant timer may first fire, on `clock_`; -1 once it is about to.
    qint64 dueMs_ = -1;
    bool repeats_ = false;
};

}  // namespace whiskerly
